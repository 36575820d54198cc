#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// A range of text in UTF-16 code units, as the platform's text ranges count.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
    std::size_t end() const { return location + length; }
};

// UTF-16 length of UTF-8 text (a character outside the BMP counts 2).
std::size_t utf16Length(const std::string& text);
// The byte offset in UTF-8 text of a UTF-16 offset (clamped to the text; an offset inside a
// surrogate pair moves to the character's start).
std::size_t utf8Offset(const std::string& text, std::size_t utf16Offset);
// The text with the range (clamped to the text) replaced.
std::string replacingRange(const std::string& text, TextRange range,
                           const std::string& replacement);
// The range of the character just before a UTF-16 offset (empty at the start).
TextRange characterBefore(const std::string& text, std::size_t utf16Offset);
// The text split into characters (code points), each a UTF-8 string, as keys would type them.
std::vector<std::string> characters(const std::string& text);

}  // namespace ui
