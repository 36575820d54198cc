#pragma once

#include <memory>
#include <string>

#include "account/PwdStepBaseVC.h"

// Registration, second step: the password; "register" creates the account.
class RegSetPwdVC : public PwdStepBaseVC {
  public:
    static std::shared_ptr<RegSetPwdVC> create();
    std::string className() const override { return "RegSetPwdVC"; }

  protected:
    RegSetPwdVC() : PwdStepBaseVC("设置密码") {}
    std::shared_ptr<ReqBase> makeSubmitRequest(const std::string& pwdDigest) override;
};
