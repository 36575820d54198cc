#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace ui {

// What a screen shows in the navigation bar while it is on top: a title (its controller's
// title when empty) and the buttons on either side. A left item takes the place of the bar's
// back button.
class NavigationItem {
  public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // Run after every change; the navigation controller holding the screen sets it to redraw
    // its bar.
    std::function<void()> changeHandler;
    void changed() const;

  private:
    std::string title_;
    std::shared_ptr<BarButtonItem> left_;
    std::shared_ptr<BarButtonItem> right_;
};

}  // namespace ui
