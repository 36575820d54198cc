/*
 * Supplies the reset-password request for the base class: the number and code passed from step
 * one, plus the already digested password.
 */
#include "account/ChangePwdVC.h"

#include "request/ReqAccount.h"

std::shared_ptr<ChangePwdVC> ChangePwdVC::create() {
    return std::shared_ptr<ChangePwdVC>(new ChangePwdVC());
}

std::shared_ptr<ReqBase> ChangePwdVC::makeSubmitRequest(const std::string& pwdDigest) {
    auto req = ReqResetPassword::create();
    req->p->m_mobile = userStr;
    req->p->m_vcode = captchaStr;
    req->p->m_pwd = pwdDigest;
    return req;
}
