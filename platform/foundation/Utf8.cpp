/*
 * Checks, decodes and repairs UTF-8 under the well-formed byte ranges. Validation, decoding and
 * repair all measure each sequence with `sequenceAt`, so they agree on what counts as ill-formed.
 */
#include "platform/foundation/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace foundation {

namespace {

// Three bytes, which is the room `validUtf8` reserves for one replacement beyond the input's size.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Bytes of the well-formed sequence at the start of text; 0 when it is ill-formed.
std::size_t sequenceAt(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Precondition: the text is not empty. Every caller checks this before calling.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 only start overlong two-byte forms, so they fail here, as do the continuation
    // bytes 0x80–0xBF and leads from 0xF5 up.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // The length is checked before `byte(1)` is read, so a sequence cut short at the end gives 0
    // without reading past the text.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

}  // namespace

// Most text is plain ASCII, told eight bytes at a time; from the first other byte on, sequence
// by sequence.
bool isValidUtf8(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t ascii = 0;
    // `memcpy` reads each eight-byte word without needing alignment. A word with any high bit set
    // stops the scan, and the slow loop restarts at that word's first byte. Of 12 ASCII bytes, one
    // word is scanned here and the last 4 bytes go sequence by sequence.
    for (; ascii + 8 <= text.size(); ascii += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + ascii, sizeof word);
        if (word & kHighBits)
            break;
    }
    text.remove_prefix(ascii);
    while (!text.empty()) {
        std::size_t n = sequenceAt(text);
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

std::size_t utf8SequenceAt(std::string_view text, char32_t& c) {
    const std::size_t n = text.empty() ? 0 : sequenceAt(text);
    if (n == 0)
        return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The lead byte keeps its low 7 − n bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9: (0x03 << 6) | 0x29 gives U+00E9.
    c = n == 1 ? byte(0) : byte(0) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return n;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + kReplacement.size());
    while (!text.empty()) {
        std::size_t n = sequenceAt(text);
        if (n == 0) {
            out += kReplacement;
            // Each bad byte gets its own replacement. A three-byte sequence cut to two bytes at
            // the end yields two U+FFFD: the lead fails, then the lone continuation byte fails.
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

}  // namespace foundation
