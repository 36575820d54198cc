#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/WeChatAuth.h"
#include "platform/services/qq/SignIn.h"
#include "platform/services/qq/SignInDelegate.h"
#include "platform/services/wechat/ResponseReceiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class ReqBase;

// The sign-in screen: a user key by name and password, by QQ or by WeChat, every road ending in
// doLogin. It receives the WeChat answers and is the delegate of its QQ sign-in object.
class LoginVC : public ui::ViewController,
                public services::wechat::ResponseReceiver,
                public services::qq::SignInDelegate {
  public:
    static std::shared_ptr<LoginVC> create();
    std::string className() const override { return "LoginVC"; }

    std::weak_ptr<ui::TextField> uiUserName;
    std::weak_ptr<ui::TextField> uiPassword;
    std::shared_ptr<services::qq::SignIn> tencent;  // made at the first QQ tap

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void onLogin(ui::Button& sender);
    void onQQLogin(ui::Button& sender);
    void onWChatLogin(ui::Button& sender);
    void onRegister(ui::Button& sender);
    void onForgetPasswd(ui::Button& sender);
    void onBack(ui::Button& sender);

    // The common completion of the three roads.
    void doLogin(const std::string& key);

    // QQ sign-in object.
    void signInCompleted(const std::string& accessToken) override;
    void signInFailed(bool cancelled) override;
    void signInNoNetwork() override;
    // WeChat application.
    void onResponse(const services::wechat::BaseResponse& response) override;

    // The state the pending WeChat authorisation was sent with; none when none is pending.
    const std::optional<std::string>& wxAuthState() const { return wxAuth_.state(); }

  protected:
    LoginVC() = default;

  private:
    std::shared_ptr<LoginVC> self();
    // Sends a sign-in call; a key in its answer ends in doLogin, with beforeLogin run first.
    void loginWith(ReqBase& req, std::function<void(LoginVC&)> beforeLogin = nullptr);
    // The key of a sign-in answer; none (and "登录失败" shown) when it carries none.
    static std::optional<std::string> keyOf(const nlohmann::json& answer);

    WeChatAuth wxAuth_;
};
