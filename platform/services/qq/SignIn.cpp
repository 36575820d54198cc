/*
 * Creates sign-in objects, registering their identifier with Api, and starts an authorisation by
 * handing the request to the peer with a fresh state from Api::setAuthorizing. Api::handleOpenURL
 * later calls completed or failed on the waiting object, while outcomes known before the peer is
 * reached go through tellLater instead.
 */
#include "platform/services/qq/SignIn.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/UrlScheme.h"
#include "platform/services/qq/Api.h"

namespace services::qq {

std::shared_ptr<SignIn> SignIn::create(const std::string& appId,
                                       std::weak_ptr<SignInDelegate> delegate) {
    std::shared_ptr<SignIn> signIn(new SignIn(appId, std::move(delegate)));
    Api::registerApp(appId);
    return signIn;
}

SignIn::SignIn(std::string appId, std::weak_ptr<SignInDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

bool SignIn::authorize(const std::vector<std::string>& permissions) {
    // The identifier must make a usable URL scheme once prefixed, or no answer could come back.
    if (appId_.empty() || !isUrlScheme(Api::schemeFor(appId_)))
        return false;
    if (!Api::isNetworkAvailable()) {
        tellLater([](SignInDelegate& d) { d.signInNoNetwork(); });
        return true;
    }
    if (!Api::peer().isInstalled()) {
        tellLater([](SignInDelegate& d) { d.signInFailed(false); });
        return true;
    }
    // This needs shared ownership, which create provides. It also replaces any sign-in that was
    // waiting before.
    std::string authState = Api::setAuthorizing(shared_from_this());
    Api::peer().receive(Peer::Authorization{appId_, permissions, std::move(authState)});
    return true;
}

void SignIn::completed(const std::string& accessToken) {
    accessToken_ = accessToken;
    if (auto d = delegate_.lock())
        d->signInCompleted(accessToken);
}

void SignIn::failed(bool cancelled) {
    if (auto d = delegate_.lock())
        d->signInFailed(cancelled);
}

// Outcomes found before the QQ application is reached still arrive from the loop.
void SignIn::tellLater(std::function<void(SignInDelegate&)> tell) {
    // Held weakly so the deferred call does not keep the object alive; if it is gone by then,
    // nothing is told.
    std::weak_ptr<SignIn> weakSelf = weak_from_this();
    foundation::RunLoop::main().defer([weakSelf, tell = std::move(tell)] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto d = self->delegate_.lock())
            tell(*d);
    });
}

}  // namespace services::qq
