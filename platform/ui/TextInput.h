#pragma once

#include <functional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextRange.h"

namespace ui {

class View;

// What the editable text controls share: the text with its look and keyboard, typing through a
// change filter, and the steps of taking and giving up the keyboard. A control derives from this
// beside its view class and sets the hooks that reach its delegate; an empty hook allows and
// tells nobody. A control that cannot become first responder takes no typing either.
class TextInput {
  public:
    const std::string& text() const { return editor_.text(); }
    // Replaces the text without the change filter; the caret moves to the end.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font) { font_ = font; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }

    // The selection (UTF-16 units); an empty range is the caret.
    TextRange selectedRange() const { return editor_.selection(); }
    void setSelectedRange(TextRange range) { editor_.setSelection(range); }

    // Keyboard input into the selection, through the change filter; true when applied (the
    // didChange hook then runs).
    bool insertText(const std::string& text);
    // Deletes the selection, or the character before the caret.
    bool deleteBackward();

  protected:
    // What the control asks and tells its delegate around an edit and around the keyboard.
    struct Hooks {
        std::function<bool(TextRange range, const std::string& replacement)> shouldChange;
        std::function<void()> didChange;
        std::function<bool()> shouldBeginEditing;
        std::function<void()> didBeginEditing;
        std::function<bool()> shouldEndEditing;
        std::function<void()> didEndEditing;
    };

    // `owner` is the control itself: this redraws it and moves its first-responder state.
    TextInput(View& owner, const gfx::Font& font);
    ~TextInput() = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // The control's becomeFirstResponder and resignFirstResponder: the view's own, with the
    // hooks asked before and told after.
    bool startEditing();
    bool finishEditing();

    // Points the focus hooks at `control`'s delegate (both controls' delegates name these calls
    // alike); `began` and `ended` run after the delegate has heard.
    template <class C>
    void askDelegateAboutFocus(C& control, std::function<void()> began = {},
                               std::function<void()> ended = {}) {
        hooks.shouldBeginEditing = [&control] {
            auto d = control.delegate();
            return !d || d->shouldBeginEditing(control);
        };
        hooks.didBeginEditing = [&control, began = std::move(began)] {
            if (auto d = control.delegate())
                d->didBeginEditing(control);
            if (began)
                began();
        };
        hooks.shouldEndEditing = [&control] {
            auto d = control.delegate();
            return !d || d->shouldEndEditing(control);
        };
        hooks.didEndEditing = [&control, ended = std::move(ended)] {
            if (auto d = control.delegate())
                d->didEndEditing(control);
            if (ended)
                ended();
        };
    }

    Hooks hooks;

  private:
    bool replace(TextRange range, const std::string& replacement);

    View& owner_;
    EditableText editor_;
    std::string placeholder_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    KeyboardType keyboardType_ = KeyboardType::Default;
};

}  // namespace ui
