#include "platform/services/qq/Api.h"

#include <fmt/format.h>

#include <cstdint>
#include <random>

#include "platform/services/OfferedUrls.h"
#include "platform/services/UrlScheme.h"
#include "platform/services/qq/SignIn.h"

namespace services::qq {

namespace {

struct State {
    std::string appId;
    bool networkAvailable = true;
    std::weak_ptr<SignIn> authorizing;  // the sign-in object waiting for the QQ application
    std::string authState;              // what its answer must carry back
    Peer peer;
};

State& state() {
    static State shared;
    return shared;
}

// 128 random bits as hex: an answer cannot be forged without having seen the request.
std::string freshState() {
    std::random_device random;
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += fmt::format("{:08x}", static_cast<std::uint32_t>(random()));
    return text;
}

}  // namespace

std::string Api::schemeFor(const std::string& appId) {
    return "tencent" + appId;
}
std::string Api::appId() {
    return state().appId;
}

void Api::registerApp(const std::string& appId) {
    state().appId = appId;
}

std::string Api::setAuthorizing(const std::shared_ptr<SignIn>& signIn) {
    state().authorizing = signIn;
    state().authState = freshState();
    return state().authState;
}

int Api::sendToQQ(const SendRequest& request) {
    return send(request, false);
}
int Api::sendToQZone(const SendRequest& request) {
    return send(request, true);
}

int Api::send(const SendRequest& request, bool toZone) {
    if (state().appId.empty())
        return kSendNotRegistered;
    if (!request.content)
        return kSendNoContent;
    if (!state().peer.isInstalled())
        return kSendNotInstalled;
    state().peer.receive(Peer::Share{state().appId, *request.content, toZone});
    return kSendOk;
}

bool Api::handleOpenURL(const std::string& url) {
    OfferedUrls::shared().record("qq", url);
    if (state().appId.empty())
        return false;
    auto parsed = parseUrlOfScheme(url, schemeFor(state().appId));
    if (!parsed)
        return false;
    auto result = parsed->queryValue("result");
    if (!result)
        return false;
    if (parsed->host == "share")
        return true;  // nobody waits for a share's outcome
    if (parsed->host != "auth")
        return false;

    auto token = parsed->queryValue("token");
    bool completed = *result == "ok" && token && !token->empty();
    bool cancelled = *result == "cancelled";
    if (!completed && !cancelled && *result != "failed" && *result != "ok")
        return false;

    // Only the answer to the pending request: a forged or stale one is not acted on.
    auto answered = parsed->queryValue("state");
    if (state().authState.empty() || answered != state().authState)
        return false;

    // One answer per authorisation; the object is kept alive while its delegate hears it.
    auto signIn = state().authorizing.lock();
    state().authorizing.reset();
    state().authState.clear();
    if (!signIn)
        return true;
    if (completed)
        signIn->completed(*token);
    else
        signIn->failed(cancelled);
    return true;
}

void Api::setNetworkAvailable(bool available) {
    state().networkAvailable = available;
}
bool Api::isNetworkAvailable() {
    return state().networkAvailable;
}

Peer& Api::peer() {
    return state().peer;
}

void Api::reset() {
    state() = State{};
}

}  // namespace services::qq
