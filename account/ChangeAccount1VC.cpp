/*
 * Runs the first step of the mobile-number change on top of VCodeBaseVC. The title depends on
 * whether a number is already bound, and the next step verifies the phone and code with the
 * server. On success it performs the "next" segue, and prepareForSegue hands the verified pair to
 * ChangeAccount2VC.
 */
#include "account/ChangeAccount1VC.h"

#include "account/ChangeAccount2VC.h"
#include "common/ComObj.h"
#include "common/UserInfo.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqAccount.h"

std::shared_ptr<ChangeAccount1VC> ChangeAccount1VC::create() {
    return std::shared_ptr<ChangeAccount1VC>(new ChangeAccount1VC());
}

void ChangeAccount1VC::viewDidLoad() {
    setTitle(UserInfo(getComObj()->userInfo).hasMobile() ? "更改绑定手机" : "绑定手机");
    VCodeBaseVC::viewDidLoad();
}

void ChangeAccount1VC::reqNextStep() {
    auto req = ReqVerifyVCode::create();
    req->p->m_mobile = phoneText();
    req->p->m_vcode = captchaText();
    sendNextStep(*req, [](VCodeBaseVC& screen) {
        screen.performSegueWithIdentifier("next", screen.shared_from_this());
    });
}

void ChangeAccount1VC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    if (auto next =
            std::dynamic_pointer_cast<ChangeAccount2VC>(segue.destinationViewController())) {
        next->oldPhone = phoneText();
        next->oldVCode = captchaText();
    }
}
