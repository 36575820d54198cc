#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/qq/SignInDelegate.h"

namespace services::qq {

// A QQ sign-in object. Making one makes the application known to the QQ library under its
// identifier (the shares need that too); authorize() hands the user over to the QQ
// application, whose answer comes back through Api::handleOpenURL.
class SignIn : public std::enable_shared_from_this<SignIn> {
  public:
    // The delegate may be empty (an object made only for sharing).
    static std::shared_ptr<SignIn> create(const std::string& appId,
                                          std::weak_ptr<SignInDelegate> delegate);

    // False when the identifier is unusable. With no network or no QQ application the delegate
    // hears so from the run loop.
    bool authorize(const std::vector<std::string>& permissions);

    const std::string& appId() const { return appId_; }
    const std::string& accessToken() const { return accessToken_; }  // empty until signed in
    std::shared_ptr<SignInDelegate> delegate() const { return delegate_.lock(); }

  private:
    friend class Api;
    SignIn(std::string appId, std::weak_ptr<SignInDelegate> delegate);

    void completed(const std::string& accessToken);
    void failed(bool cancelled);
    void tellLater(std::function<void(SignInDelegate&)> tell);

    std::string appId_;
    std::weak_ptr<SignInDelegate> delegate_;
    std::string accessToken_;
};

}  // namespace services::qq
