#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// Changes the password of the signed-in user, who stays signed in with the same key.
class UpdatePasswdVC : public ui::ViewController {
  public:
    static std::shared_ptr<UpdatePasswdVC> create();
    std::string className() const override { return "UpdatePasswdVC"; }

    std::weak_ptr<ui::TextField> uiOldPasswd;
    std::weak_ptr<ui::TextField> uiNewPasswd;

    void loadView() override;
    void onSubmit(ui::Button& sender);
    void onShowPwd(ui::Switch& sender);
    void onBack(ui::Button& sender);

  protected:
    UpdatePasswdVC() = default;
};
