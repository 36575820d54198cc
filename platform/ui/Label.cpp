/*
 * Stores text and font, asking for a redraw only when either value differs.
 */
#include "platform/ui/Label.h"

namespace ui {

Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

std::shared_ptr<Label> Label::create(const gfx::Rect& frame) {
    return std::shared_ptr<Label>(new Label(frame));
}

void Label::setText(const std::string& text) {
    // An unchanged value skips setNeedsDisplay.
    if (text == text_)
        return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const gfx::Font& font) {
    if (font == font_)
        return;
    font_ = font;
    setNeedsDisplay();
}

}  // namespace ui
