#include "devserver/LogValue.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Utf8.h"

namespace devserver {

namespace {

// Bytes of the sequence the lead byte starts; 0 for a byte no sequence starts with.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The character of a well-formed sequence of two or three bytes.
char32_t codePoint(std::string_view sequence) {
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(sequence[i]) & 0xFF; };
    if (sequence.size() == 2)
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// Characters some readers take as line ends or controls: the C1 controls (U+0085 ends a
// line) and the line and paragraph separators.
bool breaksLines(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string logValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            const std::size_t n = sequenceLength(b);
            const std::string_view sequence = value.substr(i, n);
            if (n == 0 || sequence.size() < n || !foundation::isValidUtf8(sequence)) {
                // A byte that is no character is shown as the byte.
                out += fmt::format("\\x{:02x}", b);
                i += 1;
                continue;
            }
            if (const char32_t cp = n < 4 ? codePoint(sequence) : 0; breaksLines(cp))
                out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
            else
                out.append(sequence);
            i += n;
            continue;
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (b < 0x20 || b == 0x7F)
            out += fmt::format("\\x{:02x}", b);
        else
            out += c;
        i += 1;
    }
    return out;
}

}  // namespace devserver
