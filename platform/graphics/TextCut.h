#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/graphics/Font.h"

namespace gfx {

// Keeps text layout in proportion to what can be seen: a text of megabytes is laid out only as
// far as a box can show it, and runs with no place to break (a very long word) are made
// breakable between their characters, which the line breaker otherwise handles in time that
// grows with the square of the run. Text that never fills a line (tabs, which never wrap;
// characters that take no room) is cut at what the box's lines could hold of the narrowest
// characters, and long runs of it are shortened to what can show.
class TextCut {
  public:
    // No box is measured or drawn taller or wider than this (points).
    static constexpr double kMaxExtent = 2048;
    // Runs longer than this many characters without a space may break between any two.
    static constexpr std::size_t kLongRun = 64;

    struct Part {
        std::string text;   // the start of the text, long runs made breakable
        bool whole = true;  // false: text that cannot show was left out
    };

    // The lines a text takes laid out in the font at the width (points).
    using LineCount = std::function<int(const std::string& text, const Font& font, double width)>;

    // The start of `text` that holds every line a box of `width` by `height` points shows, and
    // at least one line more when the text goes on: laid out at that width, its lines are those
    // of the whole text as far as the box reaches.
    static Part visiblePart(const std::string& text, const Font& font, double width, double height);
    // The same, counting the lines of the prefixes it tries with `countLines`.
    static Part visiblePart(const std::string& text, const Font& font, double width, double height,
                            const LineCount& countLines);
};

}  // namespace gfx
