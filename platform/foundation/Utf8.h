#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// The length of the well-formed sequence the text starts with, and its character in `c`; 0 when
// it starts with none (an ill-formed or cut-short sequence, or no text), `c` left as it was.
std::size_t utf8SequenceAt(std::string_view text, char32_t& c);

// The text with each ill-formed sequence replaced by U+FFFD; valid text comes back unchanged.
std::string validUtf8(std::string_view text);

}  // namespace foundation
