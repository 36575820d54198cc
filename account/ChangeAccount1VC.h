#pragma once

#include <memory>
#include <string>

#include "account/VCodeBaseVC.h"

// Changing the bound mobile number, first step: proves the current number (or, with none bound
// yet, the one to bind) with its SMS code.
class ChangeAccount1VC : public VCodeBaseVC {
  public:
    static std::shared_ptr<ChangeAccount1VC> create();
    std::string className() const override { return "ChangeAccount1VC"; }

    void viewDidLoad() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

  protected:
    ChangeAccount1VC() = default;
    void reqNextStep() override;
};
