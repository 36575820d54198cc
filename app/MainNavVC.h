#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"

// The navigation controller at the root of every screen; the tab controller is its root. It
// performs "login" to present the sign-in screens.
class MainNavVC : public ui::NavigationController {
  public:
    static std::shared_ptr<MainNavVC> create(const std::shared_ptr<ui::ViewController>& root);
    std::string className() const override { return "MainNavVC"; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

  protected:
    MainNavVC() = default;
};
