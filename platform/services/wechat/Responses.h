#pragma once

#include <optional>
#include <string>

namespace services::wechat {

// Error codes of the WeChat application's answers.
enum ErrorCode : int {
    kErrorOk = 0,
    kErrorFailed = -1,
    kErrorCancelled = -2,  // the user backed out
    kErrorSendFailed = -3,
    kErrorDenied = -4,  // the user refused the authorisation
};

enum class ResponseKind { Auth, Pay, SendMessage };

// An answer of the WeChat application; the kind tells which request it answers.
class BaseResponse {
  public:
    virtual ~BaseResponse() = default;
    virtual ResponseKind kind() const = 0;

    // The answer as its own kind, or none when it is of another kind.
    template <class Response>
    const Response* as() const {
        return dynamic_cast<const Response*>(this);
    }

    int errorCode = kErrorOk;
    std::string errorText;
};

class AuthResponse : public BaseResponse {
  public:
    ResponseKind kind() const override { return ResponseKind::Auth; }

    std::optional<std::string> code;   // none when the user did not authorise
    std::optional<std::string> state;  // the request's state, as the application returned it
};

class PayResponse : public BaseResponse {
  public:
    ResponseKind kind() const override { return ResponseKind::Pay; }

    // The prepay identifier of the request answered, as the application returned it: only the
    // merchant's server and that request knew it, so it tells a real answer from a made-up one.
    std::optional<std::string> prepayId;
};

class SendMessageResponse : public BaseResponse {
  public:
    ResponseKind kind() const override { return ResponseKind::SendMessage; }
};

}  // namespace services::wechat
