/*
 * Cuts text into the words and blanks of TextPieces. split decodes each UTF-8 sequence with
 * sequenceAt, hands every blank to `space` and every ideograph alone to `word`, and gathers the
 * characters between them into a word while counting its code points. emitWord gives a word of at
 * most kMaxCharacters code points whole, and cuts a longer one into pieces moved back to a cluster
 * start where it can.
 */
#include "platform/ui/web/TextPieces.h"

#include <string>

#include "platform/graphics/ClusterStarts.h"

namespace ui::web {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t& c) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char b = byte(0);
    // The lead byte fixes the length. 0xC0 and 0xC1 could only begin overlong two-byte forms, and
    // continuation bytes or bytes from 0xF5 up begin no sequence, so all of these give 0.
    std::size_t n = b < 0x80                ? 1
                    : b >= 0xC2 && b < 0xE0 ? 2
                    : b >= 0xE0 && b < 0xF0 ? 3
                    : b >= 0xF0 && b < 0xF5 ? 4
                                            : 0;
    if (n == 0 || i + n > text.size())
        return 0;
    // The mask keeps the lead's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
    // gives U+00E9.
    c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    // Overlong forms, surrogates and what lies past the last code point are not characters.
    bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    return n;
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isIdeograph(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FCC;
}

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where `characters` code points of the (well-formed) word from `from` end.
std::size_t pastCodePoints(const std::string& word, std::size_t from, std::size_t characters) {
    std::size_t at = from;
    for (std::size_t n = 0; n < characters && at < word.size(); ++n)
        for (++at; at < word.size() && continuesCharacter(word[at]);)
            ++at;
    return at;
}

void emitWord(const std::string& word, std::size_t characters, const TextPieces::Callback& out) {
    if (word.empty())
        return;
    if (characters <= TextPieces::kMaxCharacters) {
        out(word.c_str());
        return;
    }
    gfx::ClusterStarts clusters(word);
    std::string piece;
    for (std::size_t start = 0; start < word.size();) {
        std::size_t end = pastCodePoints(word, start, TextPieces::kMaxCharacters);
        // A cut inside a cluster moves back to clusters.before() only when that lies strictly past
        // start, so no piece is empty. Otherwise the piece keeps its full kMaxCharacters code
        // points.
        if (end < word.size() && !clusters.at(end)) {
            const std::size_t boundary = clusters.before();
            if (boundary > start && boundary < end)
                end = boundary;
        }
        piece.assign(word, start, end - start);
        out(piece.c_str());
        start = end;
    }
}

}  // namespace

void TextPieces::split(std::string_view text, const Callback& word, const Callback& space) {
    std::string current, single;
    std::size_t characters = 0;
    auto endWord = [&] {
        emitWord(current, characters, word);
        current.clear();
        characters = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0xFFFD;
        std::size_t length = sequenceAt(text, i, c);
        // A byte that starts no sequence becomes kReplacement on its own, and i moves one byte so
        // the byte after it is read afresh.
        std::string_view bytes = length ? text.substr(i, length) : std::string_view(kReplacement);
        i += length ? length : 1;
        if (isBlank(c) || isIdeograph(c)) {
            endWord();
            // The word before is emitted first to keep the text's order, and the copy gives the
            // callback a terminated string.
            single.assign(bytes);
            (isBlank(c) ? space : word)(single.c_str());
            continue;
        }
        current.append(bytes);
        ++characters;
    }
    endWord();
}

}  // namespace ui::web
