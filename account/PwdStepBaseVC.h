#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class ReqBase;

// What the two password steps share: the number and code handed on by the code screen, the
// password field with its show switch, and the submit that ends the flow on the sign-in screen.
class PwdStepBaseVC : public ui::ViewController {
  public:
    std::optional<std::string> userStr;
    std::optional<std::string> captchaStr;
    std::weak_ptr<ui::TextField> uiPwd;

    void loadView() override;

    void onSubmit(ui::Button& sender);
    void onShowPwd(ui::Switch& sender);
    void onBack(ui::Button& sender);

  protected:
    explicit PwdStepBaseVC(std::string title) { setTitle(std::move(title)); }

    // The step's own request for the checked password's digest.
    virtual std::shared_ptr<ReqBase> makeSubmitRequest(const std::string& pwdDigest) = 0;

  private:
    std::shared_ptr<PwdStepBaseVC> self();
};
