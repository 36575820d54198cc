#pragma once

#include <memory>
#include <string>

#include "account/VCodeBaseVC.h"

// Password recovery, first step: the mobile number and its SMS code; then the new password.
class ForgetPwdVC : public VCodeBaseVC {
  public:
    static std::shared_ptr<ForgetPwdVC> create();
    std::string className() const override { return "ForgetPwdVC"; }

    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

  protected:
    ForgetPwdVC() : VCodeBaseVC("找回密码") {}
    void reqNextStep() override;
};
