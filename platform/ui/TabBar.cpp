/*
 * Lays tab buttons out in equal-width columns across the bar and colours their titles: grey when
 * normal, the tint colour when selected. The selection is set by index, and every button's
 * selected state is reset each time.
 */
#include "platform/ui/TabBar.h"

namespace ui {

TabBar::TabBar(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(barTint_);
}

std::shared_ptr<TabBar> TabBar::create(const gfx::Rect& frame) {
    return std::shared_ptr<TabBar>(new TabBar(frame));
}

void TabBar::setTintColor(const gfx::Color& color) {
    tintColor_ = color;
    refreshColors();
}

void TabBar::setButtons(std::vector<std::shared_ptr<Button>> buttons) {
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_ = std::move(buttons);
    // The width is split evenly: a bar 320 wide with 4 buttons gives 80 each, at x 0, 80, 160 and
    // 240. An empty list skips the division.
    double width = buttons_.empty() ? 0 : frame().width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({width * static_cast<double>(i), 0, width, frame().height()});
        addSubview(buttons_[i]);
    }
    refreshColors();
}

void TabBar::setSelectedIndex(std::size_t index) {
    // An index past the end leaves every button deselected.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(i == index);
}

// Runs after setButtons and after a tint change, so new buttons get both title colours.
void TabBar::refreshColors() {
    for (auto& b : buttons_) {
        b->setTitleColor(gfx::Color::grayColor(), ControlState::Normal);
        b->setTitleColor(tintColor_, ControlState::Selected);
    }
}

}  // namespace ui
