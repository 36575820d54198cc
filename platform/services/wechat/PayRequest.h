#pragma once

#include <cstdint>
#include <string>

namespace services::wechat {

// Asks the WeChat application to pay an order that the merchant's server prepared.
struct PayRequest {
    std::string partnerId;
    std::string prepayId;
    std::string nonce;
    std::uint32_t timeStamp = 0;  // seconds since 1970
    std::string package;
    std::string sign;
};

}  // namespace services::wechat
