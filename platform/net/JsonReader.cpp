#include "platform/net/JsonReader.h"

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>

namespace net {

namespace {

using json = nlohmann::json;

bool isJsonDigit(char c) {
    return c >= '0' && c <= '9';
}

int jsonHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Of eight string bytes read as one word, the high bit of each byte that needs a look: a quote,
// a backslash, a control character or part of a multi-byte character. None is missed; a byte
// marked by a neighbour's borrow is a false alarm that the byte-by-byte path passes over.
std::uint64_t stringBytesToLook(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t quote = bytes ^ (ones * '"');
    const std::uint64_t backslash = bytes ^ (ones * '\\');
    return (bytes | ((bytes - ones * 0x20) & ~bytes) | ((quote - ones) & ~quote) |
            ((backslash - ones) & ~backslash)) &
           highs;
}

// The length of the well-formed UTF-8 character that starts with a byte of 0x80 or more, or 0
// when it is ill-formed or cut short (overlong forms, surrogates and code points past U+10FFFF
// are ill-formed).
std::size_t wellFormedUtf8Length(const char* at, const char* end) {
    auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    unsigned lead = byte(0);
    unsigned low = 0x80, high = 0xBF;
    std::size_t length;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - at) < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

void appendUtf8CodePoint(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Whatever the process's locale, a JSON number's decimal point is a dot.
locale_t jsonNumberLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

JsonReader::JsonReader(std::string_view text, std::size_t maxDepth)
    : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

bool JsonReader::read(json& value) {
    if (!skipByteOrderMark())
        return false;
    skipWhitespace();
    if (!readValue(value, 0))
        return false;
    skipWhitespace();
    return p_ == end_ || *p_ == '\0';
}

bool JsonReader::skipByteOrderMark() {
    if (!at('\xEF'))
        return true;
    if (end_ - p_ < 3 || p_[1] != '\xBB' || p_[2] != '\xBF')
        return false;
    p_ += 3;
    return true;
}

void JsonReader::skipWhitespace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
        ++p_;
}

// Depth counts the containers around the value.
bool JsonReader::readValue(json& value, std::size_t depth) {
    if (p_ == end_)
        return false;
    switch (*p_) {
        case '{':
            return depth < maxDepth_ && readObject(value, depth);
        case '[':
            return depth < maxDepth_ && readArray(value, depth);
        case '"': {
            ++p_;
            std::string_view text;
            if (!readString(text))
                return false;
            value = json(json::string_t(text));
            return true;
        }
        case 't':
            value = true;
            return readWord("true");
        case 'f':
            value = false;
            return readWord("false");
        case 'n':
            value = nullptr;
            return readWord("null");
        default:
            return readNumber(value);
    }
}

bool JsonReader::readObject(json& value, std::size_t depth) {
    ++p_;
    value = json(json::value_t::object);
    auto& members = *value.get_ptr<json::object_t*>();
    skipWhitespace();
    if (at('}')) {
        ++p_;
        return true;
    }
    while (true) {
        if (!at('"'))
            return false;
        ++p_;
        std::string_view key;
        if (!readString(key))
            return false;
        skipWhitespace();
        if (!at(':'))
            return false;
        ++p_;
        skipWhitespace();
        // Keys mostly come sorted, so the end is the likely place; an equal key's value is
        // replaced.
        json& member = members
                           .emplace_hint(members.end(), std::piecewise_construct,
                                         std::forward_as_tuple(key), std::forward_as_tuple())
                           ->second;
        if (!readValue(member, depth + 1))
            return false;
        skipWhitespace();
        if (at(',')) {
            ++p_;
            skipWhitespace();
            continue;
        }
        if (!at('}'))
            return false;
        ++p_;
        return true;
    }
}

bool JsonReader::readArray(json& value, std::size_t depth) {
    ++p_;
    value = json(json::value_t::array);
    auto& items = *value.get_ptr<json::array_t*>();
    skipWhitespace();
    if (at(']')) {
        ++p_;
        return true;
    }
    while (true) {
        if (!readValue(items.emplace_back(), depth + 1))
            return false;
        skipWhitespace();
        if (at(',')) {
            ++p_;
            skipWhitespace();
            continue;
        }
        if (!at(']'))
            return false;
        ++p_;
        return true;
    }
}

// From after the opening quote to after the closing one. The text is a view of the JSON text
// itself, or of scratch_ when escapes had to be replaced; it holds until the next string.
bool JsonReader::readString(std::string_view& text) {
    const char* run = p_;
    bool escaped = false;
    while (true) {
        while (end_ - p_ >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p_, sizeof bytes);
            if (std::uint64_t marks = stringBytesToLook(bytes)) {
                const bool little = std::endian::native == std::endian::little;
                p_ += (little ? std::countr_zero(marks) : std::countl_zero(marks)) / 8;
                break;
            }
            p_ += 8;
        }
        if (p_ == end_)
            return false;
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            if (escaped) {
                scratch_.append(run, p_);
                text = scratch_;
            } else {
                text = std::string_view(run, static_cast<std::size_t>(p_ - run));
            }
            ++p_;
            return true;
        }
        if (c == '\\') {
            if (!escaped)
                scratch_.clear();
            escaped = true;
            scratch_.append(run, p_);
            ++p_;
            if (!readEscape(scratch_))
                return false;
            run = p_;
        } else if (c < 0x20) {
            return false;
        } else if (c < 0x80) {
            ++p_;
        } else {
            std::size_t length = wellFormedUtf8Length(p_, end_);
            if (length == 0)
                return false;
            p_ += length;
        }
    }
}

bool JsonReader::readEscape(std::string& out) {
    if (p_ == end_)
        return false;
    char c = *p_++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return readUnicodeEscape(out);
        default:
            return false;
    }
}

// A high surrogate must be followed at once by an escaped low one; a lone low one is refused.
bool JsonReader::readUnicodeEscape(std::string& out) {
    unsigned codePoint = 0;
    if (!readHex4(codePoint))
        return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
            return false;
        p_ += 2;
        unsigned low = 0;
        if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF)
            return false;
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
        return false;
    }
    appendUtf8CodePoint(out, codePoint);
    return true;
}

bool JsonReader::readHex4(unsigned& codePoint) {
    if (end_ - p_ < 4)
        return false;
    codePoint = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = jsonHexValue(*p_++);
        if (digit < 0)
            return false;
        codePoint = codePoint * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? An integer that fits 64 bits is kept as one;
// anything else is read as a double.
bool JsonReader::readNumber(json& value) {
    const char* first = p_;
    bool negative = at('-');
    if (negative)
        ++p_;
    if (p_ == end_ || !isJsonDigit(*p_))
        return false;
    std::uint64_t magnitude = 0;
    bool fits = true;
    if (*p_ == '0') {
        ++p_;
    } else {
        for (; p_ != end_ && isJsonDigit(*p_); ++p_) {
            fits = fits && !__builtin_mul_overflow(magnitude, 10u, &magnitude) &&
                   !__builtin_add_overflow(magnitude, unsigned(*p_ - '0'), &magnitude);
        }
    }
    bool integer = true;
    if (at('.')) {
        ++p_;
        if (p_ == end_ || !isJsonDigit(*p_))
            return false;
        while (p_ != end_ && isJsonDigit(*p_))
            ++p_;
        integer = false;
    }
    if (at('e') || at('E')) {
        ++p_;
        if (at('+') || at('-'))
            ++p_;
        if (p_ == end_ || !isJsonDigit(*p_))
            return false;
        while (p_ != end_ && isJsonDigit(*p_))
            ++p_;
        integer = false;
    }
    if (integer && fits) {
        if (!negative) {
            value = json::number_unsigned_t{magnitude};
            return true;
        }
        if (magnitude <= std::uint64_t{1} << 63) {
            value = static_cast<json::number_integer_t>(0 - magnitude);
            return true;
        }
    }
    double number = 0;
    if (!readDouble(first, number))
        return false;
    value = number;
    return true;
}

// Correctly rounded either way; values out of range take the C library's road, whose
// infinities are refused like the library refuses them.
bool JsonReader::readDouble(const char* first, double& out) {
    auto [last, error] = std::from_chars(first, p_, out);
    if (error != std::errc() || last != p_) {
        number_.assign(first, p_);
        out = strtod_l(number_.c_str(), nullptr, jsonNumberLocale());
    }
    return std::isfinite(out);
}

bool JsonReader::readWord(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0)
        return false;
    p_ += word.size();
    return true;
}

}  // namespace net
