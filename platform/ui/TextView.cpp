#include "platform/ui/TextView.h"

#include "platform/foundation/Utf8.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) {
    return std::shared_ptr<TextView>(new TextView(frame));
}

void TextView::setText(const std::string& text) {
    editor_.setText(text);
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range) {
    editor_.setSelection(range);
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    editor_.replace(range, replacement);
    setNeedsDisplay();
    if (auto d = delegate())
        d->didChange(*this);
    return true;
}

bool TextView::insertText(const std::string& text) {
    if (!editable_)
        return false;
    // The filter judges what will be inserted.
    return replace(editor_.rangeForInput(), foundation::validUtf8(text));
}

bool TextView::deleteBackward() {
    if (!editable_)
        return false;
    TextRange range = editor_.rangeForDeleteBackward();
    if (range.length == 0)
        return false;
    return replace(range, "");
}

bool TextView::becomeFirstResponder() {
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
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldEndEditing(*this))
        return false;
    View::resignFirstResponder();
    if (auto d = delegate())
        d->didEndEditing(*this);
    return true;
}

}  // namespace ui
