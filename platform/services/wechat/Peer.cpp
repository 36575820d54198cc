/*
 * Stores each request under the asking application's identifier and answers the latest pending one
 * of its kind with a response built by ResponseUrl::make and opened through OpenUrlSink. Each
 * answer clears the pending index first, so it works once per request. Payments add two steps: a
 * sign check on arrival when a merchant key is set, and, for a successful payment, the
 * paidNotifier deciding the final outcome before anything is opened.
 */
#include "platform/services/wechat/Peer.h"

#include "platform/services/OpenUrlSink.h"
#include "platform/services/wechat/PaySign.h"
#include "platform/services/wechat/ResponseUrl.h"

namespace services::wechat {

bool Peer::approveAuthorization(const std::string& code) {
    return answerAuthorization(kErrorOk, code);
}
bool Peer::refuseAuthorization() {
    return answerAuthorization(kErrorDenied, std::nullopt);
}
bool Peer::cancelAuthorization() {
    return answerAuthorization(kErrorCancelled, std::nullopt);
}
bool Peer::completePayment() {
    return answerPayment(kErrorOk);
}
bool Peer::failPayment() {
    return answerPayment(kErrorFailed);
}
bool Peer::cancelPayment() {
    return answerPayment(kErrorCancelled);
}
bool Peer::succeedShare() {
    return answerShare(kErrorOk);
}
bool Peer::failShare() {
    return answerShare(kErrorSendFailed);
}

void Peer::receive(const std::string& appId, const AuthRequest& request) {
    authorizations_.push_back({appId, request});
    pendingAuth_ = authorizations_.size() - 1;
}

void Peer::receive(const std::string& appId, const PayRequest& request) {
    payments_.push_back({appId, request});
    pendingPay_ = payments_.size() - 1;
    // The expected sign is recomputed with paySign. A mismatch answers at once as a failed
    // payment, which skips the notifier, so the request is no longer pending when a test answers.
    if (!merchantKey.empty() && request.sign != paySign(appId, request, merchantKey))
        answerPayment(kErrorFailed);
}

void Peer::receive(const std::string& appId, const SendMessageRequest& request) {
    shares_.push_back({appId, request});
    pendingShare_ = shares_.size() - 1;
}

bool Peer::answerAuthorization(int errorCode, std::optional<std::string> code) {
    if (!pendingAuth_)
        return false;
    const auto& asked = authorizations_[*pendingAuth_];
    pendingAuth_.reset();
    AuthResponse response;
    response.errorCode = errorCode;
    response.code = std::move(code);
    response.state = asked.request.state;
    OpenUrlSink::shared().open(ResponseUrl::make(asked.appId, response));
    return true;
}

bool Peer::answerPayment(int errorCode) {
    if (!pendingPay_)
        return false;
    const auto& asked = payments_[*pendingPay_];
    pendingPay_.reset();
    PayResponse response;
    response.errorCode = errorCode;
    response.prepayId = asked.request.prepayId;
    // Captures copies of the identifier and response so the answer can be sent after this returns,
    // whenever the notifier calls it; a refusal rewrites the code to kErrorFailed.
    auto send = [appId = asked.appId, response](bool accepted) mutable {
        if (!accepted)
            response.errorCode = kErrorFailed;
        OpenUrlSink::shared().open(ResponseUrl::make(appId, response));
    };
    if (errorCode == kErrorOk && paidNotifier) {
        // The notifier gets its own copy of the request rather than the stored entry.
        const PayRequest request = asked.request;
        paidNotifier(request, send);
    } else {
        send(true);
    }
    return true;
}

bool Peer::answerShare(int errorCode) {
    if (!pendingShare_)
        return false;
    const auto& asked = shares_[*pendingShare_];
    pendingShare_.reset();
    SendMessageResponse response;
    response.errorCode = errorCode;
    OpenUrlSink::shared().open(ResponseUrl::make(asked.appId, response));
    return true;
}

}  // namespace services::wechat
