/*
 * Runs one waiting payment at a time through a lazily created shared service. payOrder stores the
 * scheme, the order string and the completion, then hands the order to the peer. A later result
 * URL is checked against the stored scheme and order before it ends the wait.
 */
#include "platform/services/alipay/PaymentService.h"

#include <memory>

#include "platform/foundation/Url.h"
#include "platform/services/OfferedUrls.h"
#include "platform/services/UrlScheme.h"
#include "platform/services/alipay/PaymentResult.h"

namespace services::alipay {

namespace {
std::unique_ptr<PaymentService>& sharedService() {
    static std::unique_ptr<PaymentService> service;
    return service;
}
}  // namespace

PaymentService& PaymentService::defaultService() {
    // Created on first use; after resetDefaultService the next call builds a new service, with a
    // new peer.
    if (!sharedService())
        sharedService() = std::make_unique<PaymentService>();
    return *sharedService();
}

void PaymentService::resetDefaultService() {
    sharedService().reset();
}

bool PaymentService::payOrder(const std::string& orderString, const std::string& appScheme,
                              CompletionBlock completion) {
    if (!isUrlScheme(appScheme))
        return false;
    appScheme_ = appScheme;
    waitingOrder_ = orderString;
    waiting_ = std::move(completion);
    peer_.receive(Peer::Payment{orderString, appScheme});
    return true;
}

bool PaymentService::processOrderWithPaymentResult(const std::string& url,
                                                   const CompletionBlock& standby) {
    // Every URL offered is recorded, even those rejected below.
    OfferedUrls::shared().record("alipay", url);
    if (appScheme_.empty())
        return false;
    auto parsed = foundation::Url::parse(url);
    if (!parsed || parsed->scheme != lowerScheme(appScheme_) || parsed->host != "safepay")
        return false;
    auto status = parsed->queryValue("status");
    if (!status)
        return false;

    nlohmann::json result = PaymentResult::make(*status);
    // An order value missing from the URL never equals the stored order string, so that result
    // goes to standby.
    if (!waiting_ || parsed->queryValue("order") != waitingOrder_) {
        // Not the waiting payment's: a stray or made-up result never ends it.
        if (standby)
            standby(result);
        return true;
    }
    // Taken out first: a payment has one result, and the callback may start the next payment.
    CompletionBlock completion = std::move(waiting_);
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly so
    // the next result sees no payment waiting.
    waiting_ = nullptr;
    waitingOrder_.clear();
    completion(result);
    return true;
}

}  // namespace services::alipay
