/*
 * Completes registration: it sends ReqRegister with the mobile number, code and password digest,
 * and shows its own success message.
 */
#include "account/RegSetPwdVC.h"

#include "request/ReqAccount.h"

std::shared_ptr<RegSetPwdVC> RegSetPwdVC::create() {
    return std::shared_ptr<RegSetPwdVC>(new RegSetPwdVC());
}

std::shared_ptr<ReqBase> RegSetPwdVC::makeSubmitRequest(const std::string& pwdDigest) {
    auto req = ReqRegister::create();
    req->p->m_mobile = userStr;
    req->p->m_vcode = captchaStr;
    req->p->m_pwd = pwdDigest;
    req->noSuccessMsg = false;
    req->successMsg = "注册成功";
    return req;
}
