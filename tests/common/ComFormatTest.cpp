/*
 * Checks the display formatters: the sex label for numbers and numeric texts, prices given in
 * cents, and dates given as digit strings that are read piece by piece. The date fixture pins the
 * default time zone and locale and restores both afterwards, so the results do not depend on the
 * machine.
 */
#include "common/ComFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <unicode/locid.h>
#include <unicode/timezone.h>

using nlohmann::json;

// 1 and 2 map to their labels whether given as numbers, as texts or as 1.0. Every other value,
// including "12" and null, gives the unknown label.
TEST(SexText, NumbersAndNumericTextsAlike) {
    const struct {
        json sex;
        const char* text;
    } cases[] = {
        {1, "男"},   {"1", "男"},      {2, "女"},    {"2", "女"},     {1.0, "男"},  {0, "未知"},
        {3, "未知"}, {json(), "未知"}, {"", "未知"}, {"abc", "未知"}, {-1, "未知"}, {"12", "未知"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sexText(c.sex), c.text) << c.sex.dump();
}

// The cents are split into yuan and two decimals, with trailing zeros dropped: 1250 gives 12.5,
// 1200 gives 12 and 5 gives 0.05. The sign goes before the amount, and both int64 limits print in
// full.
TEST(PriceText, DecimalsOnlyWhereTheCentsNeedThem) {
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {
        {1200, "￥12"},
        {1250, "￥12.5"},
        {1234, "￥12.34"},
        {5, "￥0.05"},
        {0, "￥0"},
        {-150, "￥-1.5"},
        {7, "￥0.07"},
        {10, "￥0.1"},
        {100, "￥1"},
        {-5, "￥-0.05"},
        {-100, "￥-1"},
        {199999, "￥1999.99"},
        {std::numeric_limits<std::int64_t>::max(), "￥92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "￥-92233720368547758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(priceText(c.cents), c.text) << c.cents;
}

namespace {

// Dates are read and shown in the device's zone and calendar; the tests fix both so that the
// results do not depend on the machine.
class FormatDateStr : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone is kept in owned storage so TearDown can set it back.
        savedZone_.reset(icu::TimeZone::createDefault());
        savedLocale_ = icu::Locale::getDefault();
        useZone("Asia/Shanghai");
        UErrorCode status = U_ZERO_ERROR;
        // The weekday below still comes out as a Chinese name, so the output language does not
        // follow this default locale.
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    void TearDown() override {
        icu::TimeZone::setDefault(*savedZone_);
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
    }
    static void useZone(const char* id) {
        // adoptDefault takes ownership of the newly created zone.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }

  private:
    std::unique_ptr<icu::TimeZone> savedZone_;
    icu::Locale savedLocale_;
};

}  // namespace

// A piece the text is too short for keeps its first value, day 1 or hour 0. "2015122" holds only
// one day digit, so the day stays 1.
TEST_F(FormatDateStr, ReadsThePiecesTheTextIsLongEnoughFor) {
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"20151224", "MM月dd日", "12月24日"},
        {"20151224193005", "yyyy-MM-dd\nEEEE HH:mm", "2015-12-24\n星期四 19:30"},
        {"201512241930", "yyyy-MM-dd\nEEEE HH:mm", "2015-12-24\n星期四 19:30"},
        {"20151224193005", "yyyy-MM-dd HH:mm:ss", "2015-12-24 19:30:05"},
        {"201512", "yyyy-MM-dd HH:mm:ss", "2015-12-01 00:00:00"},     // year and month only
        {"2015122", "yyyy-MM-dd HH:mm:ss", "2015-12-01 00:00:00"},    // 7: still no day
        {"201512241", "yyyy-MM-dd HH:mm:ss", "2015-12-24 00:00:00"},  // 9: still no hour
        {"2016", "yyyy-MM-dd", "2016-01-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateStr(c.text, c.format), c.expected) << c.text;
}

TEST_F(FormatDateStr, PiecesAreReadLeniently) {
    // A piece without digits reads as 0; out-of-range values roll over into the next unit.
    EXPECT_EQ(formatDateStr("2015ab24", "yyyy-MM-dd"), "2014-12-24");
    EXPECT_EQ(formatDateStr("20150230", "yyyy-MM-dd"), "2015-03-02");
    // Hour 25 rolls over into hour 01 of the next day.
    EXPECT_EQ(formatDateStr("2015122425", "yyyy-MM-dd HH"), "2015-12-25 01");
    EXPECT_EQ(formatDateStr("20151x24", "yyyy-MM-dd"), "2015-01-24");  // "1x" reads as 1
}

TEST_F(FormatDateStr, SameTextInAnyZoneBecauseReadAndShownInTheDevicesZone) {
    // The text is read and shown in the same zone, so every zone gives the same result.
    for (const char* zone : {"UTC", "America/New_York", "Pacific/Auckland", "Asia/Shanghai"}) {
        useZone(zone);
        EXPECT_EQ(formatDateStr("20150704233000", "yyyy-MM-dd HH:mm"), "2015-07-04 23:30") << zone;
    }
}
