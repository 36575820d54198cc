#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ui {

// The bar of tab buttons at the bottom of a tab controller's view.
class TabBar : public View {
  public:
    static std::shared_ptr<TabBar> create(const gfx::Rect& frame = {});
    static constexpr double kHeight = 49;

    // The colour of the selected tab's title and icon.
    const gfx::Color& tintColor() const { return tintColor_; }
    void setTintColor(const gfx::Color& color);
    const gfx::Color& barTintColor() const { return barTint_; }
    void setBarTintColor(const gfx::Color& color) { barTint_ = color; }

    // One button per tab, in order (the tab controller makes them).
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    void setButtons(std::vector<std::shared_ptr<Button>> buttons);
    void setSelectedIndex(std::size_t index);

  protected:
    explicit TabBar(const gfx::Rect& frame);

  private:
    void refreshColors();

    gfx::Color tintColor_ = gfx::Color::rgba(0.0, 122.0 / 255, 1.0);
    gfx::Color barTint_ = gfx::Color::white(0.97);
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
