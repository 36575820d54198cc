#pragma once

#include <memory>
#include <string>

#include "platform/services/qq/Peer.h"
#include "platform/services/qq/SendRequest.h"

namespace services::qq {

class SignIn;

// The QQ client library: the application's registration (made by its sign-in objects), the
// two share operations, and the handler of the QQ application's answers.
class Api {
  public:
    // "tencent" followed by the application identifier: the scheme of the answers.
    static std::string schemeFor(const std::string& appId);
    static std::string appId();  // of the latest sign-in object made; empty before any

    // Hand a news item to the QQ application at once; the result says whether it went.
    static int sendToQQ(const SendRequest& request);
    static int sendToQZone(const SendRequest& request);

    // Turns an answer URL of this application's QQ scheme into the sign-in object's outcome.
    // An authorisation answer counts only when it carries back the state of the pending
    // request; false for it otherwise, and for any other URL.
    static bool handleOpenURL(const std::string& url);

    // Whether the device has a network, as the library finds it (tests and the simulator).
    static void setNetworkAvailable(bool available);
    static bool isNetworkAvailable();

    static Peer& peer();
    static void reset();  // nothing registered, network on, a fresh peer (tests)

  private:
    friend class SignIn;
    static void registerApp(const std::string& appId);
    // Makes signIn the one waiting for an answer; returns the fresh state its answer must carry.
    static std::string setAuthorizing(const std::shared_ptr<SignIn>& signIn);
    static int send(const SendRequest& request, bool toZone);
};

}  // namespace services::qq
