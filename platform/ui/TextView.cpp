#include "platform/ui/TextView.h"

#include <algorithm>

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) {
    return std::shared_ptr<TextView>(new TextView(frame));
}

void TextView::setText(const std::string& text) {
    text_ = text;
    selection_ = {utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range) {
    std::size_t n = utf16Length(text_);
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    text_ = replacingRange(text_, range, replacement);
    selection_ = {std::min(range.location + utf16Length(replacement), utf16Length(text_)), 0};
    setNeedsDisplay();
    if (auto d = delegate())
        d->didChange(*this);
    return true;
}

bool TextView::insertText(const std::string& text) {
    if (!editable_)
        return false;
    setSelectedRange(selection_);
    return replace(selection_, text);
}

bool TextView::deleteBackward() {
    if (!editable_)
        return false;
    setSelectedRange(selection_);
    TextRange range =
        selection_.length > 0 ? selection_ : characterBefore(text_, selection_.location);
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
