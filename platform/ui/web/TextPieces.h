#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace ui::web {

// The words and spaces the engine makes of a page's text, each of which it measures and places
// whole: every blank is a space of its own, every CJK ideograph a word of its own, and what lies
// between them a word. A word is measured in time and memory that grow with its length (a
// megabyte without a break took seconds and a hundred megabytes), and no line breaks inside one:
// so a word longer than kMaxCharacters is given in pieces, measured one by one and breakable
// between, as long runs in labels are made breakable. A piece ends where a character (as ICU
// reads clusters) ends, unless one character alone runs longer, which no script writes.
// Broken UTF-8 reads as U+FFFD, a byte at a time.
class TextPieces {
  public:
    static constexpr std::size_t kMaxCharacters = 64;

    using Callback = std::function<void(const char* piece)>;

    static void split(std::string_view text, const Callback& word, const Callback& space);
};

}  // namespace ui::web
