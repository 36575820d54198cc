/*
 * A two-state control whose frame keeps the given origin but is always 51 by 31. setOn only stores
 * the value and redraws, while toggle also notifies targets.
 */
#include "platform/ui/Switch.h"

namespace ui {

Switch::Switch(const gfx::Rect& frame) : Control({frame.origin, {51, 31}}) {}

std::shared_ptr<Switch> Switch::create(const gfx::Rect& frame) {
    return std::shared_ptr<Switch>(new Switch(frame));
}

void Switch::setOn(bool on, bool) {
    if (on == on_)
        return;
    on_ = on;
    setNeedsDisplay();
}

bool Switch::toggle() {
    if (!isEnabled())
        return false;
    setOn(!on_, true);
    // Sent after the value flips, so targets read the new state.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

}  // namespace ui
