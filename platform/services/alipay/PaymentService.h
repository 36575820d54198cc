#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/alipay/Peer.h"

namespace services::alipay {

// The Alipay client library's default service. A payment's result comes back on a URL of the
// application's own scheme with the host "safepay", carrying the order string it answers.
class PaymentService {
  public:
    using CompletionBlock = std::function<void(const nlohmann::json& result)>;

    static PaymentService& defaultService();
    static void resetDefaultService();  // no payment, a fresh peer (tests)

    // Hands the order to the Alipay application. The completion hears the result (see
    // PaymentResult) when it comes back; it replaces the completion of an earlier payment still
    // waiting. False, and nothing asked, when appScheme cannot stand as a URL scheme.
    bool payOrder(const std::string& orderString, const std::string& appScheme,
                  CompletionBlock completion);

    // Acts on a payment result URL: "<scheme of the latest payment>://safepay?status=..&order=..".
    // The waiting payment's completion hears a result for its own order string, once; any other
    // result (none waiting, another order, none named) goes to the standby callback and the
    // payment keeps waiting. False for any other URL.
    bool processOrderWithPaymentResult(const std::string& url, const CompletionBlock& standby);

    Peer& peer() { return peer_; }

  private:
    std::string appScheme_;
    std::string waitingOrder_;
    CompletionBlock waiting_;
    Peer peer_;
};

}  // namespace services::alipay
