/*
 * Sends the new number and its code, together with the old pair proved in step one, in a single
 * update request. On success it flags the account as changed and pops back to the account editor
 * recorded in the shared state.
 */
#include "account/ChangeAccount2VC.h"

#include "account/MyAccountVC.h"
#include "common/ComObj.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAccount.h"

std::shared_ptr<ChangeAccount2VC> ChangeAccount2VC::create() {
    return std::shared_ptr<ChangeAccount2VC>(new ChangeAccount2VC());
}

void ChangeAccount2VC::reqNextStep() {
    auto req = ReqUpdateMobile::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_mobile = phoneText();
    req->p->m_vcode = captchaText();
    req->p->m_omobile = oldPhone;
    req->p->m_ovcode = oldVCode;
    sendNextStep(*req, [](VCodeBaseVC& screen) {
        auto* com = getComObj();
        com->updatedAccount = true;
        auto nav = screen.navigationController();
        auto editor = com->accountVC.lock();
        // With no editor recorded, nothing is popped.
        if (nav && editor)
            nav->popToViewController(editor, true);
    });
}
