#pragma once

#include <memory>
#include <string>

#include "platform/services/wechat/AuthRequest.h"
#include "platform/services/wechat/PayRequest.h"
#include "platform/services/wechat/Peer.h"
#include "platform/services/wechat/ResponseReceiver.h"
#include "platform/services/wechat/SendMessageRequest.h"

namespace services::wechat {

// The WeChat client library: one registration per process, requests handed to the WeChat
// application (the Peer), and its answers turned back from URLs into responses.
class Api {
  public:
    // Registers this application; its identifier is also the URL scheme of the answers.
    // False (and nothing registered) when the identifier cannot stand as a URL scheme.
    static bool registerApp(const std::string& appId, const std::string& description);
    static bool isRegistered();
    static std::string appId();        // empty when not registered
    static std::string description();  // as registered

    // Hand a request to the WeChat application; false when nothing is registered. Answers come
    // back later through the application's open-URL entry and handleOpenURL.
    static bool sendAuthRequest(const AuthRequest& request);
    static bool sendRequest(const PayRequest& request);
    static bool sendRequest(const SendMessageRequest& request);

    // Turns an answer URL of the registered scheme into its response and gives it to the
    // receiver, when it is still alive. False for any other URL.
    static bool handleOpenURL(const std::string& url,
                              const std::weak_ptr<ResponseReceiver>& receiver);

    static Peer& peer();
    static void reset();  // not registered, a fresh peer (tests)
};

}  // namespace services::wechat
