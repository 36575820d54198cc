#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

// The text and selection of an editable view, and the edits a keyboard makes on them, in
// UTF-16 units. The view asks its delegate and redraws; this only keeps the text consistent.
// The text is always valid UTF-8: ill-formed bytes given to it become U+FFFD, as a keyboard
// never produces them.
class EditableText {
  public:
    const std::string& text() const { return text_; }
    // Replaces the text; the caret moves to the end.
    void setText(const std::string& text);

    // The selection; an empty range is the caret.
    TextRange selection() const { return selection_; }
    // Sets the selection, clamped to the text.
    void setSelection(TextRange range);

    // The range typing replaces: the selection, clamped first to the text.
    TextRange rangeForInput();
    // The range a backward delete removes: the selection, or else the character before the
    // caret (empty at the start). The selection is clamped first.
    TextRange rangeForDeleteBackward();
    // Replaces the range; the caret moves to the end of the replacement.
    void replace(TextRange range, const std::string& replacement);

  private:
    std::string text_;
    TextRange selection_;
};

}  // namespace ui
