#include "platform/ui/TextField.h"

#include "platform/foundation/Utf8.h"

namespace ui {

TextField::TextField(const gfx::Rect& frame) : Control(frame) {}

std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<TextField>(new TextField(frame));
}

void TextField::setText(const std::string& text) {
    editor_.setText(text);
    setNeedsDisplay();
}

void TextField::setSelectedRange(TextRange range) {
    editor_.setSelection(range);
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    editor_.replace(range, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (!isEnabled())
        return false;
    // The filter judges what will be inserted.
    return replace(editor_.rangeForInput(), foundation::validUtf8(text));
}

bool TextField::deleteBackward() {
    if (!isEnabled())
        return false;
    TextRange range = editor_.rangeForDeleteBackward();
    if (range.length == 0)
        return false;
    return replace(range, "");
}

void TextField::returnKey() {
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->shouldReturn(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldBeginEditing(*this))
        return false;
    if (!View::becomeFirstResponder())
        return false;
    if (auto d = delegate())
        d->didBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldEndEditing(*this))
        return false;
    View::resignFirstResponder();
    if (auto d = delegate())
        d->didEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

}  // namespace ui
