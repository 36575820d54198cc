/*
 * Keeps one process-wide registration and peer in a function-local static, forwards each request
 * to that peer under the registered identifier, and turns answer URLs back into responses.
 * Registration must come first: every send and handleOpenURL returns false while the identifier is
 * empty, and reset clears it along with the peer.
 */
#include "platform/services/wechat/Api.h"

#include "platform/services/OfferedUrls.h"
#include "platform/services/UrlScheme.h"
#include "platform/services/wechat/ResponseUrl.h"

namespace services::wechat {

namespace {

struct State {
    std::string appId;
    std::string description;
    Peer peer;
};

State& state() {
    static State shared;
    return shared;
}

}  // namespace

bool Api::registerApp(const std::string& appId, const std::string& description) {
    // Answers arrive as URLs whose scheme is the identifier itself, so one that cannot be a scheme
    // is rejected and any earlier registration stays.
    if (!isUrlScheme(appId))
        return false;
    state().appId = appId;
    state().description = description;
    return true;
}

bool Api::isRegistered() {
    return !state().appId.empty();
}
std::string Api::appId() {
    return state().appId;
}
std::string Api::description() {
    return state().description;
}

bool Api::sendAuthRequest(const AuthRequest& request) {
    if (!isRegistered())
        return false;
    state().peer.receive(state().appId, request);
    return true;
}

bool Api::sendRequest(const PayRequest& request) {
    if (!isRegistered())
        return false;
    state().peer.receive(state().appId, request);
    return true;
}

bool Api::sendRequest(const SendMessageRequest& request) {
    if (!isRegistered())
        return false;
    state().peer.receive(state().appId, request);
    return true;
}

bool Api::handleOpenURL(const std::string& url, const std::weak_ptr<ResponseReceiver>& receiver) {
    // Recorded before any check, so rejected URLs are logged too.
    OfferedUrls::shared().record("wechat", url);
    if (!isRegistered())
        return false;
    auto parsed = parseUrlOfScheme(url, state().appId);
    if (!parsed)
        return false;
    auto response = ResponseUrl::parse(*parsed);
    if (!response)
        return false;
    // The URL still counts as handled when the receiver is gone; the response is then dropped.
    if (auto target = receiver.lock())
        target->onResponse(*response);
    return true;
}

Peer& Api::peer() {
    return state().peer;
}

void Api::reset() {
    state() = State{};
}

}  // namespace services::wechat
