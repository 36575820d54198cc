/*
 * Turns loosely typed JSON values into 64-bit integers or text without throwing. intValue
 * dispatches on the JSON type: strings go through leadingInteger and doubles through truncated,
 * and both clamp to the int64 limits. intValueWithin adds a type gate, a finiteness check and a
 * range check on top of intValue, and centsValue applies that check with ±kMaxCents. textValue and
 * recordText give the same leniency for text.
 */
#include "common/ComValue.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

std::int64_t leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f' || text[i] == '\v')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the lowest value fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t acc = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Checked before acc*10-digit can overflow; the division rounds toward zero, so for digit
        // 8 and acc -922337203685477580 the bound is equal, the step gives exactly kMin and is
        // allowed, while digit 9 returns the limit.
        if (acc < (kMin + digit) / 10) {
            return negative ? kMin : std::numeric_limits<std::int64_t>::max();
        }
        acc = acc * 10 - digit;
    }
    if (negative)
        return acc;
    // Negating kMin would overflow, so "9223372036854775808" clamps to the maximum instead.
    return acc == kMin ? std::numeric_limits<std::int64_t>::max() : -acc;
}

std::int64_t truncated(double d) {
    // NaN has no integer value and reads as 0.
    if (std::isnan(d))
        return 0;
    // This literal rounds to 2^63, one past the int64 maximum, so any double at or above it clamps
    // instead of being cast out of range.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t intValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto u = value.get<std::uint64_t>();
            constexpr auto kMax =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            // Unsigned values above the int64 maximum, such as 2^64-1, clamp to it.
            return u > kMax ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(u);
        }
        case nlohmann::json::value_t::number_float:
            return truncated(value.get<double>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::string:
            // "  -42abc" reads as -42; a text without leading digits such as "abc" reads as 0.
            return leadingInteger(value.get_ref<const std::string&>());
        default:
            return 0;
    }
}

std::optional<std::int64_t> intValueWithin(const nlohmann::json& value, std::int64_t low,
                                           std::int64_t high) {
    // null, arrays and objects give none here rather than intValue's 0, so an absent value is not
    // mistaken for zero.
    if (!value.is_number() && !value.is_boolean() && !value.is_string())
        return std::nullopt;
    // Without this, infinity would clamp to an int64 limit that a wide range could accept.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return std::nullopt;
    const std::int64_t read = intValue(value);
    if (read < low || read > high)
        return std::nullopt;
    return read;
}

std::int64_t centsValue(const nlohmann::json& value) {
    // Out-of-range and absent both give 0, e.g. 1e300 or "99999999999999999999".
    return intValueWithin(value, -kMaxCents, kMaxCents).value_or(0);
}

std::string textValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            // fmt's default gives the shortest text that reads back as the same double, so 12.5
            // gives "12.5".
            return fmt::format("{}", value.get<double>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "1" : "0";
        default:
            return {};
    }
}

std::string recordText(const nlohmann::json& record, const char* key) {
    if (!record.is_object())
        return {};
    auto it = record.find(key);
    // A missing key gives an empty text, as a null value would.
    return it == record.end() ? std::string() : textValue(*it);
}
