#pragma once

#include <memory>
#include <string>

#include "account/PwdStepBaseVC.h"

// Password recovery, second step: the new password, set with "reset_password".
class ChangePwdVC : public PwdStepBaseVC {
  public:
    static std::shared_ptr<ChangePwdVC> create();
    std::string className() const override { return "ChangePwdVC"; }

  protected:
    ChangePwdVC() : PwdStepBaseVC("重置密码") {}
    std::shared_ptr<ReqBase> makeSubmitRequest(const std::string& pwdDigest) override;
};
