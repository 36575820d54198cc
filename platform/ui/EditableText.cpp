/*
 * Keeps the text valid UTF-8 and the selection, in UTF-16 units, inside it: every setter and edit
 * runs new text through validUtf8 and then clamps or recomputes the selection, so the range
 * getters can be used straight after any edit.
 */
#include "platform/ui/EditableText.h"

#include <algorithm>

#include "platform/foundation/Utf8.h"

namespace ui {

void EditableText::setText(const std::string& text) {
    text_ = foundation::validUtf8(text);
    selection_ = {utf16Length(text_), 0};
}

void EditableText::setSelection(TextRange range) {
    std::size_t n = utf16Length(text_);
    range.location = std::min(range.location, n);
    // The location is clamped first, so n - location cannot wrap; with 5 units of text, {7, 3}
    // becomes {5, 0}.
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
}

TextRange EditableText::rangeForInput() {
    setSelection(selection_);
    return selection_;
}

TextRange EditableText::rangeForDeleteBackward() {
    setSelection(selection_);
    return selection_.length > 0 ? selection_ : characterBefore(text_, selection_.location);
}

void EditableText::replace(TextRange range, const std::string& replacement) {
    const std::string valid = foundation::validUtf8(replacement);
    text_ = replacingRange(text_, range, valid);
    // The caret lands after the inserted units, capped at the text's length; replacing {1, 1} of
    // "abc" with "xy" gives "axyc" and a caret at 3.
    selection_ = {std::min(range.location + utf16Length(valid), utf16Length(text_)), 0};
}

}  // namespace ui
