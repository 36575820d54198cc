/*
 * A password change screen: two secure fields for the old and new password, a switch that shows or
 * hides only the new one, and a submit button that sends both passwords through pwdDigest together
 * with the user key, popping the screen once the server accepts.
 */
#include "account/UpdatePasswdVC.h"

#include "common/ComCheck.h"
#include "common/ComDigest.h"
#include "common/ComObj.h"
#include "common/ComTextFields.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kPasswdTitle = "修改密码";
constexpr const char* kPasswdNoOld = "请输入原密码";
constexpr const char* kPasswdNoNew = "请输入新密码";
constexpr const char* kPasswdChanged = "修改密码成功";

// Gives an empty string when the field has been released, so checkStr then treats it as missing.
std::string passwdTextOf(const std::weak_ptr<ui::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

}  // namespace

std::shared_ptr<UpdatePasswdVC> UpdatePasswdVC::create() {
    return std::shared_ptr<UpdatePasswdVC>(new UpdatePasswdVC());
}

void UpdatePasswdVC::loadView() {
    ui::ViewController::loadView();
    setTitle(kPasswdTitle);
    auto root = view();
    auto me = std::static_pointer_cast<UpdatePasswdVC>(shared_from_this());
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(me, &UpdatePasswdVC::onBack));

    auto old = ComPwdTextField::create({20, 26, 335, 44});
    old->setPlaceholder("原密码");
    old->setSecureTextEntry(true);
    root->addSubview(old);
    uiOldPasswd = old;
    auto fresh = ComPwdTextField::create({20, 80, 335, 44});
    fresh->setPlaceholder("新密码");
    fresh->setSecureTextEntry(true);
    root->addSubview(fresh);
    uiNewPasswd = fresh;

    auto caption = ui::Label::create({20, 134, 200, 31});
    caption->setText("隐藏新密码");
    root->addSubview(caption);
    auto show = ui::Switch::create({304, 134, 51, 31});
    // The switch starts on and both fields start secure, so on means hidden; onShowPwd keeps that
    // pairing.
    show->setOn(true);
    show->addTarget(me, &UpdatePasswdVC::onShowPwd, ui::ControlEvent::ValueChanged);
    root->addSubview(show);

    auto submit = ui::Button::create({20, 190, 335, 44});
    submit->setTitle("确认修改");
    submit->setTitleColor(gfx::Color::whiteColor());
    submit->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    submit->layer().cornerRadius = 4;
    submit->addTarget(me, &UpdatePasswdVC::onSubmit, ui::ControlEvent::TouchUpInside);
    root->addSubview(submit);
}

void UpdatePasswdVC::onSubmit(ui::Button& /*sender*/) {
    const std::string old = passwdTextOf(uiOldPasswd);
    const std::string fresh = passwdTextOf(uiNewPasswd);
    // The old password is checked first, so with both empty only the old-password check runs.
    if (!checkStr(old, kPasswdNoOld) || !checkStr(fresh, kPasswdNoNew))
        return;
    auto req = ReqUpdatePassword::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_pwd = pwdDigest(fresh);
    // Neither password is sent as typed; both go through pwdDigest.
    req->p->m_opwd = pwdDigest(old);
    req->noSuccessMsg = false;
    req->successMsg = kPasswdChanged;
    // Held weakly so a screen popped before the answer is neither kept alive nor acted on;
    // failures get no handler here.
    std::weak_ptr<UpdatePasswdVC> weak =
        std::static_pointer_cast<UpdatePasswdVC>(shared_from_this());
    req->get(
        [weak](nlohmann::json&) {
            auto screen = weak.lock();
            if (auto nav = screen ? screen->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        },
        nullptr);
}

void UpdatePasswdVC::onShowPwd(ui::Switch& sender) {
    // Only the new-password field follows the switch; the old one stays secure.
    if (auto field = uiNewPasswd.lock())
        field->setSecureTextEntry(sender.isOn());
}

void UpdatePasswdVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
