/*
 * Tests the order-record helpers. The order type depends on whether a seat key is present. Yuan
 * amounts, as numbers or text, become rounded cents and a ￥ price text. The timeout is read within
 * a range, and the tickets accessor is checked last. Each table case builds a record that leaves
 * the key out when the case value is null, so an absent key is what gets tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "order/OrderInfo.h"

namespace {

using nlohmann::json;

TEST(OrderInfoTest, AMovieOrderIsOneWithASeatEntryWhateverItsValue) {
    struct Case {
        const char* name;
        json record;
        int type;
    };
    const Case cases[] = {
        {"seats", {{"id", "1"}, {"seat", {"3排4座", "3排5座"}}}, 0},
        {"empty seats", {{"seat", json::array()}}, 0},
        {"seat null", {{"seat", nullptr}}, 0},
        {"seat text", {{"seat", ""}}, 0},
        {"no seat", {{"id", "1"}, {"place", "大剧院"}}, 1},
        {"empty record", json::object(), 1},
        {"no record", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Type 0 for any record with a seat key, whatever its value; 1 otherwise, including an
        // empty or null record.
        EXPECT_EQ(orderinfo::orderType(c.record), c.type);
    }
}

TEST(OrderInfoTest, YuanAmountsBecomeRoundedCentsShownByPriceText) {
    struct Case {
        const char* name;
        json value;  // null: the key is absent
        const char* shown;
    };
    const Case cases[] = {
        {"whole", 12, "￥12"},
        {"ten cents", 12.5, "￥12.5"},
        {"nineteen nine", 19.9, "￥19.9"},
        {"rounds up, not down", 9.99, "￥9.99"},
        {"small", 0.53, "￥0.53"},
        {"sum of tenths", 0.1 + 0.2, "￥0.3"},
        {"just under a cent", 0.0049, "￥0"},
        {"numeric text", "19.9", "￥19.9"},
        {"text with blanks", " 7.5 ", "￥7.5"},
        {"not a number", "abc", "￥0"},
        {"partly a number", "12元", "￥0"},
        {"array", json::array({1}), "￥0"},
        {"absent", nullptr, "￥0"},
        // Beyond any amount: read as a missing one, not as the nearest 64-bit number.
        {"huge", 1e300, "￥0"},
        {"huge below zero", -1e300, "￥0"},
        {"huge text", "99999999999999999999", "￥0"},
        {"largest accepted", 1e13, "￥10000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json record = json::object();
        if (!c.value.is_null())
            record["price"] = c.value;
        EXPECT_EQ(orderinfo::amountText(record, "price"), c.shown);
    }
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it gives exactly 30 cents.
    EXPECT_EQ(orderinfo::centsFromYuan(0.1 + 0.2), 30);
    // Negative amounts are converted too: -1.005 yuan gives -100 cents.
    EXPECT_EQ(orderinfo::centsFromYuan(-1.005), -100);
}

TEST(OrderInfoTest, TimeoutIsReadWithinItsRange) {
    const struct {
        json timeout;  // null: absent
        std::int64_t seconds;
    } cases[] = {
        {300, 300},
        {"125", 125},
        {-30, -30},
        {nullptr, 0},
        {1e308, 0},
        {-1e308, 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        json record = json::object();
        if (!c.timeout.is_null())
            record["timeout"] = c.timeout;
        // Negative timeouts pass through unchanged; out-of-range numbers, out-of-range text and an
        // absent key all give 0.
        EXPECT_EQ(orderinfo::timeoutSeconds(record), c.seconds) << c.timeout.dump();
    }
}

TEST(OrderInfoTest, TicketsAreTheArrayOrNone) {
    EXPECT_EQ(orderinfo::tickets({{"ticket", {{{"id", "1"}}}}}).size(), 1u);
    // A ticket value that is not an array still comes back as an array.
    EXPECT_TRUE(orderinfo::tickets({{"ticket", "none"}}).is_array());
    EXPECT_TRUE(orderinfo::tickets(json::object()).empty());
    EXPECT_TRUE(orderinfo::tickets(nullptr).empty());
}

}  // namespace
