#pragma once

#include <string>

namespace services::wechat {

// Asks the WeChat application to let the user authorise this application.
struct AuthRequest {
    std::string scope;  // comma-separated scopes
    std::string state;  // returned unchanged in the answer
};

}  // namespace services::wechat
