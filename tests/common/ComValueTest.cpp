/*
 * Table-driven checks of the JSON readers. intValue turns numbers, numeric text, booleans and
 * other kinds into a 64-bit integer. intValueWithin gives nothing where a value leaves its range.
 * textValue renders values as text. Each failing case prints its JSON.
 */
#include "common/ComValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using nlohmann::json;

TEST(IntValue, NumbersAndNumericTextsAlike) {
    // Text or numbers beyond the 64-bit range saturate at these bounds. This covers overlong digit
    // strings, the largest unsigned value and 1e300.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        json value;
        std::int64_t expected;
    } cases[] = {
        {12, 12},
        {-2, -2},
        {"12", 12},
        {"-2", -2},
        {" +7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {2.9, 2},
        {-2.9, -2},
        {true, 1},
        {false, 0},
        {json(), 0},
        {json::array({1}), 0},
        {json::object({{"a", 1}}), 0},
        {"99999999999999999999", kMax},
        {"-99999999999999999999", kMin},
        {"-9223372036854775808", kMin},
        {"9223372036854775807", kMax},
        {std::numeric_limits<std::uint64_t>::max(), kMax},
        {1e300, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intValue(c.value), c.expected) << c.value.dump();
}

// Numbers an answer may send that no amount or time reaches read as missing, never clamped.
TEST(IntValueWithin, OutOfRangeReadsAsNone) {
    // The bounds here are -1000 and 1000 inclusive, so 1000 passes and 1001 gives nullopt.
    // Non-numeric text still reads as 0 rather than nothing, while null and arrays give nothing.
    const struct {
        json value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {12, 12},
        {"-1000", -1000},
        {"12abc", 12},
        {"abc", 0},
        {true, 1},
        {1000, 1000},
        {1001, std::nullopt},
        {-1001, std::nullopt},
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-99999999999999999999", std::nullopt},
        {std::numeric_limits<std::uint64_t>::max(), std::nullopt},
        {json(), std::nullopt},
        {json::array({1}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intValueWithin(c.value, -1000, 1000), c.expected) << c.value.dump();

    // centsValue reads 0 rather than clamping outside plus or minus kMaxCents, so kMaxCents + 1
    // gives 0.
    EXPECT_EQ(centsValue(kMaxCents), kMaxCents);
    EXPECT_EQ(centsValue(-kMaxCents), -kMaxCents);
    EXPECT_EQ(centsValue(kMaxCents + 1), 0);
    EXPECT_EQ(centsValue("99999999999999999999"), 0);
    EXPECT_EQ(centsValue(1e300), 0);
}

// Integral doubles lose their fraction, so 3.0 becomes "3", and null or arrays become empty text.
TEST(TextValue, TextsUnchangedNumbersAsPlainDecimals) {
    const struct {
        json value;
        const char* expected;
    } cases[] = {
        {"Lv", "Lv"},
        {"", ""},
        {3, "3"},
        {-3, "-3"},
        {12.5, "12.5"},
        {3.0, "3"},
        {true, "1"},
        {json(), ""},
        {json::array(), ""},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textValue(c.value), c.expected) << c.value.dump();
}
