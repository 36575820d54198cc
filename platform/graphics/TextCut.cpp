#include "platform/graphics/TextCut.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextMeasure.h"

namespace gfx {

namespace {

// U+200B ZERO WIDTH SPACE: a place to break that shows nothing.
constexpr const char* kBreak = "\xE2\x80\x8B";

// Characters from the CJK blocks on break anywhere already; spaces end a run.
bool endsRun(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c >= 0x2E80;
}

// The code point at text[i] and its length; a broken sequence counts as one byte.
char32_t decodeAt(const std::string& text, std::size_t i, std::size_t& length) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 1;
    if (i + n > text.size())
        n = 1;
    length = n;
    if (n == 1)
        return b;
    char32_t c = b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

struct Prefix {
    std::string text;
    bool whole = true;
};

// At most `characters` characters and `paragraphs` line ends of the text, long runs breakable.
Prefix breakablePrefix(const std::string& text, std::size_t characters, std::size_t paragraphs) {
    Prefix out;
    std::size_t run = 0, count = 0, ends = 0, i = 0;
    while (i < text.size()) {
        if (count == characters || ends == paragraphs) {
            out.whole = false;
            return out;
        }
        std::size_t length = 0;
        char32_t c = decodeAt(text, i, length);
        if (endsRun(c)) {
            run = 0;
        } else if (++run > TextCut::kLongRun) {
            out.text += kBreak;
        }
        if (c == '\n')
            ++ends;
        out.text.append(text, i, length);
        i += length;
        ++count;
    }
    return out;
}

bool hasLongRun(const std::string& text) {
    std::size_t run = 0, i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        char32_t c = decodeAt(text, i, length);
        run = endsRun(c) ? 0 : run + 1;
        if (run > TextCut::kLongRun)
            return true;
        i += length;
    }
    return false;
}

}  // namespace

TextCut::Part TextCut::visiblePart(const std::string& text, const Font& font, double width,
                                   double height) {
    return visiblePart(text, font, width, height, &TextMeasure::lineCount);
}

TextCut::Part TextCut::visiblePart(const std::string& text, const Font& font, double width,
                                   double height, const LineCount& countLines) {
    // Short texts are laid out as they are.
    if (text.size() <= kLongRun || (text.size() <= 4096 && !hasLongRun(text)))
        return {text, true};
    width = std::clamp(width, 1.0, kMaxExtent);
    height = std::clamp(height, 0.0, kMaxExtent);
    const double lineHeight = std::max(1.0, TextMeasure::lineHeight(font));
    // The lines the box shows, the one it cuts, and one more so that the last of them was
    // broken as in the whole text.
    const auto lines = static_cast<std::size_t>(std::floor(height / lineHeight)) + 3;
    // A first guess of the characters that fill them: narrow letters are about a third of the
    // font's size wide.
    const double perLine = width / std::max(1.0, font.pointSize / 3) + 1;
    auto characters = static_cast<std::size_t>(std::min(1e9, lines * perLine));
    for (;;) {
        Prefix prefix = breakablePrefix(text, characters, lines);
        if (prefix.whole || static_cast<std::size_t>(countLines(prefix.text, font, width)) >= lines)
            return {std::move(prefix.text), prefix.whole};
        characters *= 2;
    }
}

}  // namespace gfx
