/*
 * Draws and moves the two-point brand-coloured underline of a two-tab bar. frameUnder computes its
 * rect from the tab button's frame and the bar's height. place swaps in a new underline view, and
 * moveUnder animates an existing one to another tab.
 */
#include "order/TabUnderline.h"

#include "order/OrderCellViews.h"

namespace tabunderline {

namespace {
constexpr double kUnderlineSlideDuration = 0.2;
}

gfx::Rect frameUnder(const std::weak_ptr<ui::View>& bar, const std::weak_ptr<ui::Button>& button) {
    auto b = bar.lock();
    auto btn = button.lock();
    if (!b || !btn)
        return {};
    // The button's frame is taken as being in the bar's coordinates. For example, a button at x
    // 187.5, width 187.5, in a bar 40 high gives {187.5, 38, 187.5, 2}.
    return {btn->frame().x(), b->bounds().height() - 2, btn->frame().width(), 2};
}

std::weak_ptr<ui::View> place(const std::weak_ptr<ui::View>& bar,
                              const std::weak_ptr<ui::View>& old,
                              const std::weak_ptr<ui::Button>& button) {
    auto b = bar.lock();
    // With no bar, the caller keeps whatever underline it had.
    if (!b)
        return old;
    if (auto previous = old.lock())
        previous->removeFromSuperview();
    // When the button is gone, the frame is empty, and a zero-size underline is still added and
    // returned.
    auto underline = ui::View::create(frameUnder(bar, button));
    underline->setBackgroundColor(ordercell::brandColor());
    b->addSubview(underline);
    return underline;
}

void moveUnder(const std::weak_ptr<ui::View>& underline, const std::weak_ptr<ui::View>& bar,
               const std::weak_ptr<ui::Button>& button) {
    auto line = underline.lock();
    // Nothing moves until place has made an underline.
    if (!line)
        return;
    const gfx::Rect target = frameUnder(bar, button);
    ui::View::animateWithDuration(kUnderlineSlideDuration,
                                  [line, target] { line->setFrame(target); });
}

}  // namespace tabunderline
