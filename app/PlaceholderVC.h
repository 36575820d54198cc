#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

// Stands in for a tab screen that is not built yet: its title, centred.
class PlaceholderVC : public ui::ViewController {
  public:
    static std::shared_ptr<PlaceholderVC> create(const std::string& title);
    std::string className() const override { return "PlaceholderVC"; }

    void loadView() override;

  protected:
    PlaceholderVC() = default;
};
