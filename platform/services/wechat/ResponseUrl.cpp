/*
 * Turns a WeChat answer into a callback URL and back again. make writes the error code first, then
 * the message, the auth code and state, or the prepay identifier, as query items under a host that
 * names the kind. parse picks the answer class from the host, requires a whole-number error item
 * and reads the same items back. The host strings in hostOf and responseFor must stay the same, or
 * a URL that make wrote would no longer parse.
 */
#include "platform/services/wechat/ResponseUrl.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

namespace services::wechat {

namespace {

// The empty fallback is reached only for a value outside the three enumerators.
const char* hostOf(ResponseKind kind) {
    switch (kind) {
        case ResponseKind::Auth:
            return "auth";
        case ResponseKind::Pay:
            return "pay";
        case ResponseKind::SendMessage:
            return "message";
    }
    return "";
}

// An unknown host gives none, which makes parse reject the URL.
std::unique_ptr<BaseResponse> responseFor(std::string_view host) {
    if (host == "auth")
        return std::make_unique<AuthResponse>();
    if (host == "pay")
        return std::make_unique<PayResponse>();
    if (host == "message")
        return std::make_unique<SendMessageResponse>();
    return nullptr;
}

// Accepts only text that is entirely an int: "12" gives 12, while "12a" and "" give none because
// end must reach the last character; a value beyond int's range fails through ec.
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

// Items without a value are left out, so an auth answer with code 0, no text and no code gives
// appId followed by "://auth?error=0".
std::string ResponseUrl::make(const std::string& appId, const BaseResponse& response) {
    std::vector<std::pair<std::string, std::string>> items{
        {"error", std::to_string(response.errorCode)}};
    if (!response.errorText.empty())
        items.emplace_back("message", response.errorText);
    if (auto auth = response.as<AuthResponse>()) {
        if (auth->code)
            items.emplace_back("code", *auth->code);
        if (auth->state)
            items.emplace_back("state", *auth->state);
    }
    if (auto pay = response.as<PayResponse>(); pay && pay->prepayId)
        items.emplace_back("prepayid", *pay->prepayId);
    return appId + "://" + hostOf(response.kind()) + "?" + foundation::encodeQuery(items);
}

std::unique_ptr<BaseResponse> ResponseUrl::parse(const foundation::Url& url) {
    auto response = responseFor(url.host);
    if (!response)
        return nullptr;
    // A missing or non-numeric error item rejects the whole URL, so every answer parse returns
    // carries a real code.
    auto error = url.queryValue("error");
    auto errorCode = error ? parseInt(*error) : std::nullopt;
    if (!errorCode)
        return nullptr;
    response->errorCode = *errorCode;
    response->errorText = url.queryValue("message").value_or("");
    // Fields whose items are absent stay none, so a refused authorisation parses with no code.
    if (auto* auth = dynamic_cast<AuthResponse*>(response.get())) {
        auth->code = url.queryValue("code");
        auth->state = url.queryValue("state");
    }
    if (auto* pay = dynamic_cast<PayResponse*>(response.get()))
        pay->prepayId = url.queryValue("prepayid");
    return response;
}

}  // namespace services::wechat
