/*
 * Lays out the password steps' shared screen and runs their submit. onSubmit requires a non-empty
 * password, hashes it with pwdDigest, and sends the request that the subclass builds in
 * makeSubmitRequest. On success the navigation stack pops to its root. The switch toggles the
 * field's secure entry.
 */
#include "account/PwdStepBaseVC.h"

#include "common/ComCheck.h"
#include "common/ComDigest.h"
#include "common/ComTextFields.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqBase.h"

namespace {

constexpr const char* kStepNoPassword = "请输入密码";

}  // namespace

std::shared_ptr<PwdStepBaseVC> PwdStepBaseVC::self() {
    return std::static_pointer_cast<PwdStepBaseVC>(shared_from_this());
}

void PwdStepBaseVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();

    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(me, &PwdStepBaseVC::onBack));

    // The field starts with secure entry on, which matches the switch starting on.
    auto pwd = ComPwdTextField::create({20, 26, 335, 44});
    pwd->setPlaceholder("请设置密码");
    pwd->setSecureTextEntry(true);
    root->addSubview(pwd);
    uiPwd = pwd;

    auto caption = ui::Label::create({20, 80, 200, 31});
    caption->setText("隐藏密码");
    root->addSubview(caption);
    auto show = ui::Switch::create({304, 80, 51, 31});
    // On means hidden: onShowPwd copies isOn into setSecureTextEntry.
    show->setOn(true);
    show->addTarget(me, &PwdStepBaseVC::onShowPwd, ui::ControlEvent::ValueChanged);
    root->addSubview(show);

    auto submit = ui::Button::create({20, 136, 335, 44});
    submit->setTitle("提交");
    submit->setTitleColor(gfx::Color::whiteColor());
    submit->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    submit->layer().cornerRadius = 4;
    submit->addTarget(me, &PwdStepBaseVC::onSubmit, ui::ControlEvent::TouchUpInside);
    root->addSubview(submit);
}

void PwdStepBaseVC::onSubmit(ui::Button& /*sender*/) {
    auto field = uiPwd.lock();
    const std::string password = field ? field->text() : std::string();
    // When checkStr rejects the password, no request is built.
    if (!checkStr(password, kStepNoPassword))
        return;
    // Only the digest reaches the subclass; the plain text stays in this method.
    auto req = makeSubmitRequest(pwdDigest(password));
    std::weak_ptr<PwdStepBaseVC> weak = self();
    // Back on the sign-in screen, not signed in: the user signs in with the new password.
    req->get(
        [weak](nlohmann::json&) {
            auto step = weak.lock();
            if (auto nav = step ? step->navigationController() : nullptr)
                nav->popToRootViewControllerAnimated(true);
        },
        nullptr);
}

// Re-applied on every switch change, so the field's secure entry always follows the switch.
void PwdStepBaseVC::onShowPwd(ui::Switch& sender) {
    if (auto field = uiPwd.lock())
        field->setSecureTextEntry(sender.isOn());
}

void PwdStepBaseVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
