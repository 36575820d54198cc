#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// Changes the nickname; the account editor shows it when it comes back.
class NickNameEditVC : public ui::ViewController {
  public:
    static std::shared_ptr<NickNameEditVC> create();
    std::string className() const override { return "NickNameEditVC"; }

    std::weak_ptr<ui::TextField> uiNickName;

    void loadView() override;
    void viewDidLoad() override;
    void onSubmit(ui::Button& sender);
    void onBack(ui::Button& sender);

  protected:
    NickNameEditVC() = default;
};
