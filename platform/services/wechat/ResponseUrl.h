#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Url.h"
#include "platform/services/wechat/Responses.h"

namespace services::wechat {

// How an answer travels from the WeChat application back to this one: a URL of the scheme
// named by the application identifier, the kind as its host ("auth", "pay", "message") and the
// fields as query items, e.g. "wx7d1c5e0b93a2f846://auth?error=0&code=C1&state=123" or
// "wx7d1c5e0b93a2f846://pay?error=0&prepayid=wx20261214P1".
class ResponseUrl {
  public:
    static std::string make(const std::string& appId, const BaseResponse& response);
    // The answer a URL carries; none when it is not a well-formed answer (its scheme is the
    // caller's affair).
    static std::unique_ptr<BaseResponse> parse(const foundation::Url& url);
};

}  // namespace services::wechat
