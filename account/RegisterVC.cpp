/*
 * First step of registration: on top of the shared number-and-code screen it adds a terms link,
 * verifies the SMS code with the server, and only after success follows the "setpwd" segue,
 * handing the number and code to the password step.
 */
#include "account/RegisterVC.h"

#include "account/RegSetPwdVC.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqAccount.h"

std::shared_ptr<RegisterVC> RegisterVC::create() {
    return std::shared_ptr<RegisterVC>(new RegisterVC());
}

void RegisterVC::loadView() {
    VCodeBaseVC::loadView();
    auto rules = ui::Button::create({20, 272, 335, 32});
    rules->setTitle("注册即表示同意《服务条款》");
    rules->setTitleColor(gfx::Color::rgb255(36, 188, 255));
    rules->addTarget(std::static_pointer_cast<RegisterVC>(shared_from_this()), &RegisterVC::onAbout,
                     ui::ControlEvent::TouchUpInside);
    view()->addSubview(rules);
}

void RegisterVC::reqNextStep() {
    auto req = ReqVerifyVCode::create();
    req->p->m_mobile = phoneText();
    req->p->m_vcode = captchaText();
    // The segue runs from the screen passed to the callback, so it happens only if the screen
    // still exists when the answer arrives.
    sendNextStep(*req, [](VCodeBaseVC& screen) {
        screen.performSegueWithIdentifier("setpwd", screen.shared_from_this());
    });
}

void RegisterVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    if (auto step = std::dynamic_pointer_cast<RegSetPwdVC>(segue.destinationViewController())) {
        step->userStr = phoneText();
        step->captchaStr = captchaText();
    }
}

void RegisterVC::onAbout(ui::Button& /*sender*/) {
    performSegueWithIdentifier("about", shared_from_this());
}
