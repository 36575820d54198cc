#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace testsupport {

// A plain screen that gives the class name of the screen it stands in for, as the screens that
// open another or are opened by another tell them apart by class.
class StandInScreen : public ui::ViewController {
  public:
    static std::shared_ptr<StandInScreen> create(std::string className);
    std::string className() const override { return className_; }

  private:
    StandInScreen() = default;

    std::string className_;
};

}  // namespace testsupport
