/*
 * Maps UTF-16 offsets to UTF-8 bytes by walking the text one sequence at a time, counting 2 units
 * for a 4-byte sequence and 1 for any other; a sequence cut short by the end of the text is
 * clamped to what remains.
 */
#include "platform/ui/TextRange.h"

#include <algorithm>

namespace ui {

namespace {
// Bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::size_t units(std::size_t bytes) {
    return bytes == 4 ? 2 : 1;
}
}  // namespace

std::size_t utf16Length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        // Example: "aé" followed by a 4-byte character is 1+2+4 bytes and counts 1+1+2 = 4 units.
        n += units(len);
        i += len;
    }
    return n;
}

std::size_t utf8Offset(const std::string& text, std::size_t utf16Offset) {
    std::size_t n = 0, i = 0;
    while (i < text.size()) {
        std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        // A character that would pass the offset stops the walk, so offset 3 in that text returns
        // byte 3, the start of the 4-byte character.
        if (n + units(len) > utf16Offset)
            break;
        n += units(len);
        i += len;
    }
    return i;
}

std::string replacingRange(const std::string& text, TextRange range,
                           const std::string& replacement) {
    std::size_t from = utf8Offset(text, range.location);
    // to never precedes from, so the second substr never starts before the first ends.
    std::size_t to = std::max(from, utf8Offset(text, range.end()));
    return text.substr(0, from) + replacement + text.substr(to);
}

TextRange characterBefore(const std::string& text, std::size_t utf16Offset) {
    std::size_t n = 0, last = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (n + units(len) > utf16Offset)
            break;
        last = units(len);
        n += last;
        i += len;
    }
    // Offset 3 in the same text stops before the 4-byte character and gives {1, 1}; offset 4 gives
    // {2, 2}.
    if (n == 0)
        return {0, 0};
    return {n - last, last};
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace ui
