/*
 * Stores a blur radius and a tint for the renderer; each setter asks for a redraw.
 */
#include "platform/ui/BlurView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<BlurView> BlurView::create(const gfx::Rect& frame) {
    return std::shared_ptr<BlurView>(new BlurView(frame));
}

void BlurView::setBlurRadius(double radius) {
    // A negative radius is clamped to 0.
    blurRadius_ = std::max(0.0, radius);
    setNeedsDisplay();
}

void BlurView::setTintColor(const gfx::Color& color) {
    tintColor_ = color;
    setNeedsDisplay();
}

}  // namespace ui
