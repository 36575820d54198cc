/*
 * Each edit runs the shouldChange hook, applies to the editor, redraws the owner and runs
 * didChange; focus changes go through the owner's View first-responder calls, wrapped by the
 * should and did hooks.
 */
#include "platform/ui/TextInput.h"

#include "platform/foundation/Utf8.h"
#include "platform/ui/View.h"

namespace ui {

TextInput::TextInput(View& owner, const gfx::Font& font) : owner_(owner), font_(font) {}

void TextInput::setText(const std::string& text) {
    editor_.setText(text);
    owner_.setNeedsDisplay();
}

bool TextInput::replace(TextRange range, const std::string& replacement) {
    // Hooks can release the control, so a local reference keeps owner_ alive until the end.
    auto keep = owner_.shared_from_this();
    if (hooks.shouldChange && !hooks.shouldChange(range, replacement))
        return false;
    editor_.replace(range, replacement);
    owner_.setNeedsDisplay();
    if (hooks.didChange)
        hooks.didChange();
    return true;
}

bool TextInput::insertText(const std::string& text) {
    if (!owner_.canBecomeFirstResponder())
        return false;
    // The filter judges what will be inserted.
    return replace(editor_.rangeForInput(), foundation::validUtf8(text));
}

bool TextInput::deleteBackward() {
    if (!owner_.canBecomeFirstResponder())
        return false;
    TextRange range = editor_.rangeForDeleteBackward();
    // Nothing before the caret, as at the start of the text, fails without asking the filter.
    if (range.length == 0)
        return false;
    return replace(range, "");
}

bool TextInput::startEditing() {
    if (owner_.isFirstResponder())
        return true;
    if (!owner_.canBecomeFirstResponder())
        return false;
    auto keep = owner_.shared_from_this();
    if (hooks.shouldBeginEditing && !hooks.shouldBeginEditing())
        return false;
    // Qualified call: the control's override of becomeFirstResponder calls startEditing, so a
    // virtual call would recurse.
    if (!owner_.View::becomeFirstResponder())
        return false;
    if (hooks.didBeginEditing)
        hooks.didBeginEditing();
    return true;
}

bool TextInput::finishEditing() {
    if (!owner_.isFirstResponder())
        return true;
    auto keep = owner_.shared_from_this();
    if (hooks.shouldEndEditing && !hooks.shouldEndEditing())
        return false;
    owner_.View::resignFirstResponder();
    if (hooks.didEndEditing)
        hooks.didEndEditing();
    return true;
}

}  // namespace ui
