/*
 * Measures how tall text wraps at a given font size and width, for the row heights of the text and
 * head cells.
 */
#include "find/FindDetailText.h"

#include "common/ComValue.h"
#include "platform/graphics/TextMeasure.h"

double findTextHeight(const std::string& text, double fontSize, double width) {
    return gfx::TextMeasure::boundingRect(text, gfx::Font::systemFont(fontSize), {width, 2000})
        .height();
}
