#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/TextViewDelegate.h"

namespace ui {

// Multi-line editable text, with a placeholder shown while the text is empty.
class TextView : public ScrollView {
  public:
    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {});

    const std::string& text() const { return editor_.text(); }
    // Replaces the text without asking the delegate; the caret moves to the end.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    const gfx::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const gfx::Color& color) { placeholderColor_ = color; }
    bool isShowingPlaceholder() const { return editor_.text().empty() && !placeholder_.empty(); }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font) { font_ = font; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    TextRange selectedRange() const { return editor_.selection(); }
    void setSelectedRange(TextRange range);

    // Keyboard input, through the delegate's filter; true when applied (the delegate then
    // hears didChange).
    bool insertText(const std::string& text);
    bool deleteBackward();

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

  protected:
    explicit TextView(const gfx::Rect& frame);

  private:
    bool replace(TextRange range, const std::string& replacement);

    EditableText editor_;
    std::string placeholder_;
    gfx::Color placeholderColor_ = gfx::Color::rgba(0.7, 0.7, 0.7);
    gfx::Font font_ = gfx::Font::systemFont(12);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool editable_ = true;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
