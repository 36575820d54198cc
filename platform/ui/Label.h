/*
 * Declares a non-interactive text view holding text, font, colour, alignment and a line limit.
 * Text and font changes redraw through the .cpp setters, while colour, alignment and line count
 * are stored inline without asking for a redraw.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

namespace ui {

// Read-only text. Not interactive unless told so.
class Label : public View {
  public:
    // Factory only, as the constructor is protected.
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    // Negative counts become 0; -3 becomes 0, meaning as many lines as needed.
    void setNumberOfLines(int lines) { numberOfLines_ = lines < 0 ? 0 : lines; }

  protected:
    explicit Label(const gfx::Rect& frame);

  private:
    std::string text_;
    // A system font of size 17 unless set otherwise.
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    // One line by default; set 0 for unlimited.
    int numberOfLines_ = 1;
};

}  // namespace ui
