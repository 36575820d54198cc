#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/VCodeBaseVC.h"

// Changing the bound mobile number, second step: the new number and its code, sent with the
// pair the first step proved; back to the account editor, which fetches the profile again.
class ChangeAccount2VC : public VCodeBaseVC {
  public:
    static std::shared_ptr<ChangeAccount2VC> create();
    std::string className() const override { return "ChangeAccount2VC"; }

    std::optional<std::string> oldPhone;
    std::optional<std::string> oldVCode;

  protected:
    ChangeAccount2VC() : VCodeBaseVC("新手机号码") {}
    void reqNextStep() override;
};
