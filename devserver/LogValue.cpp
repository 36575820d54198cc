#include "devserver/LogValue.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Utf8.h"

namespace devserver {

namespace {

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
            char32_t cp = 0;
            const std::size_t n = foundation::utf8SequenceAt(value.substr(i), cp);
            if (n == 0)
                out += fmt::format("\\x{:02x}", b);  // a byte that is no character, as the byte
            else if (breaksLines(cp))
                out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
            else
                out.append(value.substr(i, n));
            i += n == 0 ? 1 : n;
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
