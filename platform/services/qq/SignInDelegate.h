#pragma once

#include <string>

namespace services::qq {

// Hears how a QQ sign-in ended. The sign-in object holds it weakly.
class SignInDelegate {
  public:
    virtual ~SignInDelegate() = default;
    virtual void signInCompleted(const std::string& accessToken) = 0;
    virtual void signInFailed(bool cancelled) = 0;
    virtual void signInNoNetwork() = 0;
};

}  // namespace services::qq
