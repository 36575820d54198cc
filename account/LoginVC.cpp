/*
 * Builds the sign-in form in loadView and offers three roads to a user key. The key comes from a
 * name and password, from a QQ token given by a sign-in object made on first use, or from a WeChat
 * code taken from onResponse. Each road sends its request through loginWith, which pulls the key
 * from the answer's "data" string and hands it to doLogin. Only the password road saves the user
 * name first. doLogin stores the key, drops the cached profile and dismisses the sign-in stack,
 * then runs the waiting callback once with true; the back button runs it with false instead.
 */
#include "account/LoginVC.h"

#include <fmt/format.h>

#include <utility>

#include "account/LoginNavVC.h"
#include "common/ComActions.h"
#include "common/ComDefine.h"
#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "common/ComTextFields.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kNoUserName = "请输入用户名称或手机号码";
constexpr const char* kNoPassword = "请输入密码";
constexpr const char* kAuthFailed = "授权失败";
constexpr const char* kNetworkError = "网络错误";
constexpr const char* kLoginFailed = "登录失败";

void showInfo(const std::string& text) {
    ui::ProgressOverlay::shared().showInfoWithStatus(text);
}

template <class Action>
std::shared_ptr<ui::Button> makeButton(const std::shared_ptr<LoginVC>& target, Action action,
                                       const std::string& title, const gfx::Rect& frame,
                                       const gfx::Color& background) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    // A clear background makes a text-style button with a blue title and square corners; any
    // visible fill gets white text and 4-point corners.
    button->setTitleColor(background.alpha > 0 ? gfx::Color::whiteColor()
                                               : gfx::Color::rgb255(36, 188, 255));
    button->setBackgroundColor(background);
    button->layer().cornerRadius = background.alpha > 0 ? 4 : 0;
    button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    return button;
}

}  // namespace

std::shared_ptr<LoginVC> LoginVC::create() {
    return std::shared_ptr<LoginVC>(new LoginVC());
}

std::shared_ptr<LoginVC> LoginVC::self() {
    return std::static_pointer_cast<LoginVC>(shared_from_this());
}

void LoginVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const gfx::Color blue = gfx::Color::rgb255(36, 188, 255);

    setTitle("登录");
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &LoginVC::onBack));

    auto name = ComUserNameField::create({20, 26, 335, 44});
    name->setPlaceholder("用户名/手机号码");
    root->addSubview(name);
    uiUserName = name;

    auto password = ComPwdTextField::create({20, 80, 335, 44});
    password->setPlaceholder("密码");
    password->setSecureTextEntry(true);
    root->addSubview(password);
    uiPassword = password;

    root->addSubview(makeButton(me, &LoginVC::onLogin, "登录", {20, 144, 335, 44}, blue));
    root->addSubview(
        makeButton(me, &LoginVC::onRegister, "注册", {20, 198, 100, 32}, gfx::Color::clear()));
    root->addSubview(makeButton(me, &LoginVC::onForgetPasswd, "忘记密码", {255, 198, 100, 32},
                                gfx::Color::clear()));

    auto other = ui::Label::create({20, 456, 335, 20});
    other->setText("其他方式登录");
    other->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(other);
    root->addSubview(makeButton(me, &LoginVC::onQQLogin, "QQ登录", {60, 496, 110, 44}, blue));
    root->addSubview(makeButton(me, &LoginVC::onWChatLogin, "微信登录", {205, 496, 110, 44}, blue));
}

void LoginVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Prefills the last saved user name, or leaves the field empty when none is saved.
    if (auto name = uiUserName.lock())
        name->setText(getComObj()->userId().value_or(""));
    // Takes the WeChat receiver slot; Bind3rdLoginVC takes the same slot when it loads.
    getComObj()->wxDelegate = std::static_pointer_cast<services::wechat::ResponseReceiver>(self());
}

// Password road.
void LoginVC::onLogin(ui::Button& /*sender*/) {
    auto name = uiUserName.lock();
    auto password = uiPassword.lock();
    // A field already gone counts as empty text for the checks below.
    const std::string nameText = name ? name->text() : std::string();
    const std::string passwordText = password ? password->text() : std::string();
    if (!checkStr(nameText, kNoUserName))
        return;
    if (!checkStr(passwordText, kNoPassword))
        return;

    auto req = ReqLogin::create();
    req->p->m_uid = nameText;
    // The request carries pwdDigest's result, not the typed text.
    req->p->m_pwd = pwdDigest(passwordText);
    loginWith(*req, [](LoginVC& screen) {
        auto* com = getComObj();
        auto field = screen.uiUserName.lock();
        // The name is read from the field again when the answer arrives, so an edit made while
        // waiting is what gets saved.
        com->setUserId(field ? field->text() : std::string());
        // Only the name and the key are kept; this also drops a password an older version
        // stored.
        com->setUserPwd(std::nullopt);
    });
}

// QQ road.
void LoginVC::onQQLogin(ui::Button& /*sender*/) {
    if (!tencent)
        tencent = services::qq::SignIn::create(
            def::kQQAppId, std::static_pointer_cast<services::qq::SignInDelegate>(self()));
    tencent->authorize(def::qqPermissions());
}

void LoginVC::signInCompleted(const std::string& accessToken) {
    auto req = ReqQQAppLogin::create();
    // The sign-in object's own token is used whenever the object exists; the callback's argument
    // is used only without it.
    req->p->m_access_token = tencent ? tencent->accessToken() : accessToken;
    loginWith(*req);
}

void LoginVC::signInFailed(bool /*cancelled*/) {
    showInfo(kAuthFailed);
}

void LoginVC::signInNoNetwork() {
    showInfo(kNetworkError);
}

// WeChat road.
void LoginVC::onWChatLogin(ui::Button& /*sender*/) {
    wxAuth_.send();
}

void LoginVC::onResponse(const services::wechat::BaseResponse& response) {
    // Payment and share answers are not for this screen.
    auto code = wxAuth_.takeCode(response, kAuthFailed);
    if (!code)
        return;

    auto req = ReqWeChatAppLogin::create();
    req->p->m_code = *code;
    loginWith(*req);
}

void LoginVC::loginWith(ReqBase& req, std::function<void(LoginVC&)> beforeLogin) {
    // Weak, so an answer arriving after the screen is gone is dropped.
    std::weak_ptr<LoginVC> weak = self();
    // A failed call was already shown by the request layer; the screen stays as it is.
    req.get(
        [weak, beforeLogin = std::move(beforeLogin)](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // keyOf has already shown the failure, so a missing key just stops here.
            auto key = keyOf(answer);
            if (!key)
                return;
            // beforeLogin runs only when a real key came back, before the stack is dismissed.
            if (beforeLogin)
                beforeLogin(*screen);
            screen->doLogin(*key);
        },
        nullptr);
}

std::optional<std::string> LoginVC::keyOf(const nlohmann::json& answer) {
    auto data = answer.find("data");
    // Example: {"data":"ab12"} yields "ab12", while {"data":"  "}, {"data":5} or no "data" at all
    // show the failure and yield none.
    if (data != answer.end() && data->is_string()) {
        const auto& key = data->get_ref<const std::string&>();
        if (!isBlankStr(key))
            return key;
    }
    // A success without a key (none, or only blanks of any kind) is no sign-in: whatever the
    // server said, it failed.
    showInfo(kLoginFailed);
    return std::nullopt;
}

// The common completion.
void LoginVC::doLogin(const std::string& key) {
    auto* com = getComObj();
    com->setUserKey(key);
    // Dropped so that no profile of an earlier key stays beside the new one.
    com->userInfo = nullptr;
    com->updatedFindComment = true;
    com->updatedFindFavourite = true;
    auto nav = com->loginNavVC.lock();
    // With no recorded stack, nothing is dismissed and the waiting callback never runs.
    if (!nav)
        return;
    nav->dismissViewControllerAnimated(true, [] {
        auto* com = getComObj();
        // Cleared before the callback runs, so the callback finds no sign-in stack recorded.
        com->loginNavVC.reset();
        // Taken out before it runs: a later sign-in never runs this caller's action again.
        if (auto callBack = std::exchange(com->loginCallBack, nullptr))
            callBack(true);
    });
}

void LoginVC::onBack(ui::Button& /*sender*/) {
    auto* com = getComObj();
    // Backing out drops any user key, so the caller is left signed out when it gets false.
    com->setUserKey(std::nullopt);
    auto nav = com->loginNavVC.lock();
    if (!nav)
        return;
    nav->dismissViewControllerAnimated(true, [] {
        if (auto callBack = std::exchange(getComObj()->loginCallBack, nullptr))
            callBack(false);
    });
}

void LoginVC::onRegister(ui::Button& /*sender*/) {
    performSegueWithIdentifier("register", shared_from_this());
}

void LoginVC::onForgetPasswd(ui::Button& /*sender*/) {
    performSegueWithIdentifier("forgetpwd", shared_from_this());
}
