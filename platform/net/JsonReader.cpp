#include "platform/net/JsonReader.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <rapidjson/reader.h>

#include "platform/foundation/Utf8.h"
#include "platform/net/JsonValueBuilder.h"

namespace net {

namespace {

using json = nlohmann::json;

// Whatever the process's locale, a JSON number's decimal point is a dot.
locale_t jsonNumberLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// A number as nlohmann keeps it: an integer that fits 64 bits as one (unsigned unless
// negative, so -0 is the integer 0), anything else a double, which must be finite.
bool convertNumber(std::string_view text, json& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text.front() == '-') {
            json::number_integer_t number;
            if (std::from_chars(first, last, number).ec == std::errc()) {
                value = number;
                return true;
            }
        } else {
            json::number_unsigned_t number;
            if (std::from_chars(first, last, number).ec == std::errc()) {
                value = number;
                return true;
            }
        }
    }
    // Correctly rounded either way; out of range takes the C library's road, whose infinities
    // are refused like nlohmann refuses them and whose underflow gives a (signed) zero.
    double number;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
        number = strtod_l(std::string(text).c_str(), nullptr, jsonNumberLocale());
    value = number;
    return std::isfinite(number);
}

// RapidJSON's events, numbers as their text.
struct RapidJsonEvents {
    JsonValueBuilder& builder;

    bool Null() { return builder.next() = nullptr, true; }
    bool Bool(bool b) { return builder.next() = b, true; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return convertNumber(std::string_view(text, length), builder.next());
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        std::string_view s(text, length);
        if (!foundation::isValidUtf8(s))
            return false;
        builder.next() = json::string_t(s);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        std::string_view s(text, length);
        if (!foundation::isValidUtf8(s))
            return false;
        builder.key(s);
        return true;
    }
    bool StartObject() { return builder.open(json::value_t::object); }
    bool EndObject(rapidjson::SizeType) { return builder.close(), true; }
    bool StartArray() { return builder.open(json::value_t::array); }
    bool EndArray(rapidjson::SizeType) { return builder.close(), true; }
    // Not sent while numbers come as text.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
};

// nlohmann's events, for the texts RapidJSON refuses too early (below).
struct LibraryEvents {
    JsonValueBuilder& builder;

    bool null() { return builder.next() = nullptr, true; }
    bool boolean(bool b) { return builder.next() = b, true; }
    bool number_integer(json::number_integer_t n) { return builder.next() = n, true; }
    bool number_unsigned(json::number_unsigned_t n) { return builder.next() = n, true; }
    bool number_float(json::number_float_t n, const json::string_t&) {
        return builder.next() = n, true;
    }
    bool string(json::string_t& s) { return builder.next() = std::move(s), true; }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return builder.open(json::value_t::object); }
    bool key(json::string_t& name) { return builder.key(name), true; }
    bool end_object() { return builder.close(), true; }
    bool start_array(std::size_t) { return builder.open(json::value_t::array); }
    bool end_array() { return builder.close(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }
};

// Numbers come as text, converted as nlohmann converts them; the parse does not recurse, as the
// text is untrusted. Strings are checked as UTF-8 once decoded (which also catches a lone low
// surrogate escape, which RapidJSON lets through), not byte by byte as they are read.
constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag |
                            rapidjson::kParseIterativeFlag;

}  // namespace

JsonReader::JsonReader(std::string_view text, std::size_t maxDepth)
    : text_(text), maxDepth_(maxDepth) {}

bool JsonReader::read(json& value) {
    std::string_view text = text_;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Strings are decoded in place, in a copy: the copy ends with a NUL, which ends the text as
    // a NUL byte in it does.
    std::string copy(text);
    rapidjson::InsituStringStream stream(copy.data());
    JsonValueBuilder builder(value, maxDepth_);
    RapidJsonEvents events{builder};
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, events);
    if (result.Code() != rapidjson::kParseErrorNumberTooBig)
        return !result.IsError();
    // RapidJSON refuses a number whose digits or exponent look too large before it is
    // converted, even one whose value is finite (0e400); nlohmann then has the last word.
    value = json();
    JsonValueBuilder again(value, maxDepth_);
    LibraryEvents libraryEvents{again};
    return json::sax_parse(text_, &libraryEvents);
}

}  // namespace net
