#include "devserver/LogValue.h"

#include <fmt/format.h>

namespace devserver {

std::string logValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        const auto b = static_cast<unsigned char>(c);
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
    }
    return out;
}

}  // namespace devserver
