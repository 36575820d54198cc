#include "platform/services/wechat/Api.h"

#include "platform/foundation/Url.h"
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

std::unique_ptr<State>& sharedState() {
    static std::unique_ptr<State> state;
    return state;
}

State& state() {
    if (!sharedState())
        sharedState() = std::make_unique<State>();
    return *sharedState();
}

}  // namespace

bool Api::registerApp(const std::string& appId, const std::string& description) {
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
    OfferedUrls::shared().record("wechat", url);
    if (!isRegistered())
        return false;
    auto parsed = foundation::Url::parse(url);
    if (!parsed || parsed->scheme != lowerScheme(state().appId))
        return false;
    auto response = ResponseUrl::parse(*parsed);
    if (!response)
        return false;
    if (auto target = receiver.lock())
        target->onResponse(*response);
    return true;
}

Peer& Api::peer() {
    return state().peer;
}

void Api::reset() {
    sharedState().reset();
}

}  // namespace services::wechat
