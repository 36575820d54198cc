/*
 * Records each request the library hands over and answers the latest one of its kind by opening a
 * URL of the asking application's scheme. A receive stores the request and marks its index
 * pending. An answer clears that mark before opening, so a second answer to the same request
 * returns false, and a request superseded by a newer one of its kind is never answered.
 */
#include "platform/services/qq/Peer.h"

#include <utility>

#include "platform/foundation/Url.h"
#include "platform/services/OpenUrlSink.h"
#include "platform/services/qq/Api.h"

namespace services::qq {

bool Peer::approveAuthorization(const std::string& accessToken) {
    return answerAuthorization("ok", accessToken);
}
bool Peer::refuseAuthorization() {
    return answerAuthorization("failed", "");
}
bool Peer::cancelAuthorization() {
    return answerAuthorization("cancelled", "");
}
bool Peer::succeedShare() {
    return answerShare(0);
}
bool Peer::failShare() {
    return answerShare(-1);
}

void Peer::receive(Authorization authorization) {
    authorizations_.push_back(std::move(authorization));
    pendingAuth_ = authorizations_.size() - 1;
}

void Peer::receive(Share share) {
    shares_.push_back(std::move(share));
    pendingShare_ = shares_.size() - 1;
}

bool Peer::answerAuthorization(const std::string& result, const std::string& accessToken) {
    if (!pendingAuth_)
        return false;
    const auto& asked = authorizations_[*pendingAuth_];
    pendingAuth_.reset();
    std::vector<std::pair<std::string, std::string>> items{{"result", result}};
    // An empty token, as from a refusal or a cancellation, leaves the token item out of the URL.
    if (!accessToken.empty())
        items.emplace_back("token", accessToken);
    // The stored state goes back unchanged; Api::handleOpenURL compares it with the pending one.
    items.emplace_back("state", asked.state);
    OpenUrlSink::shared().open(Api::schemeFor(asked.appId) + "://auth?" +
                               foundation::encodeQuery(items));
    return true;
}

bool Peer::answerShare(int result) {
    if (!pendingShare_)
        return false;
    const auto& asked = shares_[*pendingShare_];
    pendingShare_.reset();
    OpenUrlSink::shared().open(Api::schemeFor(asked.appId) + "://share?" +
                               foundation::encodeQuery({{"result", std::to_string(result)}}));
    return true;
}

}  // namespace services::qq
