#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"

// The sign-in stack, presented by "login" with LoginVC as its root. A new stack is made for each
// sign-in; it records itself in the shared state when its view loads.
class LoginNavVC : public ui::NavigationController {
  public:
    static std::shared_ptr<LoginNavVC> create(const std::shared_ptr<ui::ViewController>& root);
    std::string className() const override { return "LoginNavVC"; }

    void viewDidLoad() override;

  protected:
    LoginNavVC() = default;
};
