/*
 * Builds a text field on TextInput by pointing its hooks at the delegate and control events: edits
 * pass the delegate's change filter and send EditingChanged, and focus changes tell the delegate
 * first.
 */
#include "platform/ui/TextField.h"

namespace ui {

TextField::TextField(const gfx::Rect& frame)
    : Control(frame), TextInput(*this, gfx::Font::systemFont(17)) {
    hooks.shouldChange = [this](TextRange range, const std::string& replacement) {
        auto d = delegate();
        return !d || d->shouldChangeCharactersInRange(*this, range, replacement);
    };
    hooks.didChange = [this] { sendActionsForControlEvents(ControlEvent::EditingChanged); };
    askDelegateAboutFocus(
        *this, [this] { sendActionsForControlEvents(ControlEvent::EditingDidBegin); },
        [this] { sendActionsForControlEvents(ControlEvent::EditingDidEnd); });
}

std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<TextField>(new TextField(frame));
}

void TextField::returnKey() {
    // Held because the delegate or an action may drop the last outside reference; the delegate's
    // answer does not stop the event.
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->shouldReturn(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

}  // namespace ui
