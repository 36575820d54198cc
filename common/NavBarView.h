#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The bar at the top of a pushed screen, where the storyboard would put its navigation bar: the
// title in the middle, a back button on the left and at most one action on the right. The
// screen wires the buttons it asks for.
class NavBarView : public ui::View {
  public:
    static constexpr double kHeight = 64;
    static std::shared_ptr<NavBarView> create(const std::string& title, double width = 375);

    void setTitle(const std::string& title);
    const std::string& title() const;

    // "返回" on the left.
    std::shared_ptr<ui::Button> addBackButton();
    // An action on the right, replacing an earlier one.
    std::shared_ptr<ui::Button> addRightButton(const std::string& title);

  protected:
    explicit NavBarView(const gfx::Rect& frame);

  private:
    std::shared_ptr<ui::Button> makeButton(const std::string& title, double x);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> rightButton_;
};
