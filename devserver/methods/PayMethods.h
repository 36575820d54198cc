#pragma once

// Payment: "paywx", "paywx_play" (a WeChat Pay prepay identifier), "payzfb", "payzfb_play" (an
// Alipay order string), and "pay_notify", which the payment providers' stand-ins call when a
// payment completed, as real providers notify the merchant's server.

namespace devserver {

class MethodTable;

void addPayMethods(MethodTable& table);

}  // namespace devserver
