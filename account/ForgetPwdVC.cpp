/*
 * Verifies the number and SMS code with the server, and on success performs the "changepwd" segue.
 * prepareForSegue copies the same number and code into ChangePwdVC, which sends them again with
 * the new password.
 */
#include "account/ForgetPwdVC.h"

#include "account/ChangePwdVC.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqAccount.h"

std::shared_ptr<ForgetPwdVC> ForgetPwdVC::create() {
    return std::shared_ptr<ForgetPwdVC>(new ForgetPwdVC());
}

void ForgetPwdVC::reqNextStep() {
    auto req = ReqVerifyVCode::create();
    req->p->m_mobile = phoneText();
    req->p->m_vcode = captchaText();
    sendNextStep(*req, [](VCodeBaseVC& screen) {
        screen.performSegueWithIdentifier("changepwd", screen.shared_from_this());
    });
}

void ForgetPwdVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    if (auto step = std::dynamic_pointer_cast<ChangePwdVC>(segue.destinationViewController())) {
        step->userStr = phoneText();
        step->captchaStr = captchaText();
    }
}
