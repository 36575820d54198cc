#pragma once

#include <memory>
#include <string>

#include "account/VCodeBaseVC.h"

// Registration, first step: the mobile number and its SMS code; then the password step.
class RegisterVC : public VCodeBaseVC {
  public:
    static std::shared_ptr<RegisterVC> create();
    std::string className() const override { return "RegisterVC"; }

    void loadView() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;
    void onAbout(ui::Button& sender);

  protected:
    RegisterVC() : VCodeBaseVC("注册") {}
    std::optional<std::string> regFlag() const override { return "1"; }
    void reqNextStep() override;
};
