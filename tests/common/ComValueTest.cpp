#include "common/ComValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using nlohmann::json;

TEST(IntValue, NumbersAndNumericTextsAlike) {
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
