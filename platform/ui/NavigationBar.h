#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace ui {

// The bar across the top of a navigation controller, status bar included: the top screen's
// title in the middle, its left item (or the back button when a screen lies below) and its
// right item. The navigation controller owns it and lays it out.
class NavigationBar : public View {
  public:
    static constexpr double kHeight = 64;
    static constexpr double kStatusBarHeight = 20;

    static std::shared_ptr<NavigationBar> create(double width);

    // Shows `item` with `title` (the item's own title wins when set).
    void showItem(const NavigationItem& item, const std::string& title, bool canGoBack);

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The platform's back button ("返回" and its arrow); hidden when it does not apply.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    // The back button, or the left item's button that replaces it, when shown.
    std::shared_ptr<Button> visibleBackControl() const;

    // Run when the back button is tapped.
    std::function<void()> backHandler;

    void layoutSubviews() override;

  protected:
    explicit NavigationBar(const gfx::Rect& frame);

  private:
    void addParts();
    void onBackTapped();
    void place(const std::shared_ptr<Button>& button, bool left);

    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Button> left_;
    std::shared_ptr<Button> right_;
    std::shared_ptr<View> hairline_;
};

}  // namespace ui
