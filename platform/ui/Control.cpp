/*
 * Keeps a control's enabled, selected and highlighted flags, merges them into a ControlState
 * bitmask and sends actions for events. Each setter calls stateDidChange only when its flag
 * actually changes.
 */
#include "platform/ui/Control.h"

namespace ui {

Control::Control(const gfx::Rect& frame) : View(frame) {}

std::shared_ptr<Control> Control::create(const gfx::Rect& frame) {
    return std::shared_ptr<Control>(new Control(frame));
}

void Control::setEnabled(bool enabled) {
    // Returning on no change means setting the same value twice does not call stateDidChange a
    // second time.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const {
    unsigned s = 0;
    if (highlighted_)
        s |= static_cast<unsigned>(ControlState::Highlighted);
    // Disabled is the inverse of enabled_, so a control in its default state reports no bits set.
    if (!enabled_)
        s |= static_cast<unsigned>(ControlState::Disabled);
    if (selected_)
        s |= static_cast<unsigned>(ControlState::Selected);
    return static_cast<ControlState>(s);
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // Keeps the control alive while its action handlers run, since one may release it.
    auto keep = shared_from_this();
    actions_.send(*this, static_cast<unsigned>(events));
}

}  // namespace ui
