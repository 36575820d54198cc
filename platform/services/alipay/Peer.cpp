/*
 * Keeps each order it receives and answers the newest unanswered one by opening a result URL. A
 * completed answer can pass through paidNotifier first.
 */
#include "platform/services/alipay/Peer.h"

#include "platform/foundation/Url.h"
#include "platform/services/OpenUrlSink.h"
#include "platform/services/alipay/PaymentResult.h"

namespace services::alipay {

bool Peer::completePayment() {
    return answer(PaymentResult::kCompleted);
}
bool Peer::failPayment() {
    return answer(PaymentResult::kFailed);
}
bool Peer::cancelPayment() {
    return answer(PaymentResult::kCancelled);
}

void Peer::receive(Payment payment) {
    payments_.push_back(std::move(payment));
    // A newer payment takes the pending place, so earlier unanswered payments can no longer be
    // answered.
    pending_ = payments_.size() - 1;
}

bool Peer::answer(const std::string& status) {
    if (!pending_)
        return false;
    // Copied, so the send lambda keeps a payment that later receive calls cannot disturb.
    const Payment asked = payments_[*pending_];
    pending_.reset();
    // Captured by value, because paidNotifier may call it after answer has returned.
    auto send = [asked, status](bool accepted) {
        const std::string answered = accepted ? status : PaymentResult::kFailed;
        OpenUrlSink::shared().open(
            asked.appScheme + "://safepay?" +
            foundation::encodeQuery({{"status", answered}, {"order", asked.orderString}}));
    };
    // Only completed answers wait for paidNotifier; failed and cancelled answers go out at once.
    if (status == PaymentResult::kCompleted && paidNotifier)
        paidNotifier(asked, send);
    else
        send(true);
    return true;
}

}  // namespace services::alipay
