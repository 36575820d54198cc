#pragma once

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace gfx {

// Text measurement as the platform's bounding-rectangle call does it: multi-line text laid out
// from the line-fragment origin in a box, wrapping at the box width. Sizes are in points and
// are not rounded.
class TextMeasure {
  public:
    // The rectangle the text takes in the box: origin (0, 0), the widest line's width (at most
    // the box's) and the height of the lines that fit the box height (at least the first). Empty
    // text measures 0.
    // Boxes are at most TextCut::kMaxExtent either way; text past the box is not laid out.
    static Rect boundingRect(const std::string& text, const Font& font, Size box);
    // The lines the whole text takes wrapped at the width (points), however many.
    static int lineCount(const std::string& text, const Font& font, double width);
    // The height of one line of text in the font.
    static double lineHeight(const Font& font);
};

}  // namespace gfx
