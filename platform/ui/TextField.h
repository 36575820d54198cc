#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextRange.h"

namespace ui {

// A single line of editable text. Typing goes through the delegate's change filter, as a
// keyboard's does; setting the text in code does not.
class TextField : public Control {
  public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };

    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});

    const std::string& text() const { return editor_.text(); }
    // Replaces the text without asking the delegate; the caret moves to the end.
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
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // The selection (UTF-16 units); an empty range is the caret.
    TextRange selectedRange() const { return editor_.selection(); }
    void setSelectedRange(TextRange range);
    bool isEditing() const { return isFirstResponder(); }

    // Keyboard input into the selection, through the delegate's filter; true when applied
    // (the field then sends EditingChanged).
    bool insertText(const std::string& text);
    // Deletes the selection, or the character before the caret.
    bool deleteBackward();
    // The return key: asks the delegate, sends EditingDidEndOnExit.
    void returnKey();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

  protected:
    explicit TextField(const gfx::Rect& frame);

  private:
    bool replace(TextRange range, const std::string& replacement);

    EditableText editor_;
    std::string placeholder_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
