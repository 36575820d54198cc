/*
 * Sends a WeChat authorisation request tagged with a fresh state kept in state_; takeCode accepts
 * only an authorisation answer whose state matches, and clears state_ before checking the code.
 */
#include "common/WeChatAuth.h"

#include "common/ComCheck.h"
#include "common/ComDigest.h"
#include "platform/foundation/Log.h"
#include "platform/services/wechat/Api.h"

namespace {
constexpr const char* kWeChatScope = "snsapi_userinfo,snsapi_base";
}  // namespace

void WeChatAuth::send() {
    // A new state for each send, so an answer to an earlier request no longer matches.
    state_ = makeUUID();
    services::wechat::AuthRequest request;
    request.scope = kWeChatScope;
    request.state = *state_;
    services::wechat::Api::sendAuthRequest(request);
}

std::optional<std::string> WeChatAuth::takeCode(const services::wechat::BaseResponse& response,
                                                const std::string& failedText) {
    auto auth = response.as<services::wechat::AuthResponse>();
    if (!auth)
        return std::nullopt;
    // With nothing pending, every answer is ignored.
    if (!state_ || auth->state != state_) {
        foundation::logLine("WeChat authorisation answer with an unknown state ignored");
        return std::nullopt;
    }
    // Cleared before the code check, so even an answer without a code ends the request and a
    // repeat of the same state is refused.
    state_.reset();
    if (!checkStr(auth->code, failedText))
        return std::nullopt;
    return auth->code;
}
