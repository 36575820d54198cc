/*
 * Produces display texts. sexText and datePiece read values through intValue, and priceText
 * formats cents with integer arithmetic. formatDateStr parses compact digit dates into an ICU
 * calendar in the default time zone, then formats them with a zh_CN SimpleDateFormat. Any ICU step
 * that fails makes formatDateStr return an empty text.
 */
#include "common/ComFormat.h"

#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "common/ComValue.h"

namespace {

// One piece of the compact date: its leading integer, 0 without digits.
int32_t datePiece(const icu::UnicodeString& text, int32_t start, int32_t length) {
    std::string piece;
    text.tempSubString(start, length).toUTF8String(piece);
    return static_cast<int32_t>(intValue(nlohmann::json(piece)));
}

}  // namespace

std::string sexText(const nlohmann::json& sex) {
    switch (intValue(sex)) {
        case 1:
            return "男";
        case 2:
            return "女";
        default:
            return "未知";
    }
}

std::string priceText(std::int64_t cents) {
    // Whole-number arithmetic gives the same texts as dividing by 100.0, without losing
    // digits on large amounts.
    std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const char* sign = cents < 0 ? "-" : "";
    // Negating in unsigned arithmetic keeps even the lowest int64 value in range. For example,
    // -150 has magnitude 150, so yuan is 1 and fraction is 50.
    std::uint64_t yuan = magnitude / 100;
    std::uint64_t fraction = magnitude % 100;
    if (fraction == 0)
        return fmt::format("￥{}{}", sign, yuan);
    if (fraction % 10 == 0)
        return fmt::format("￥{}{}.{}", sign, yuan, fraction / 10);
    // At this point the fraction has a nonzero last digit and is padded to two places: 1205 gives
    // "￥12.05".
    return fmt::format("￥{}{}.{:02}", sign, yuan, fraction);
}

std::string formatDateStr(const std::string& text, const std::string& format) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    if (U_FAILURE(status))
        return {};
    // clear() empties every field, so a piece the text lacks falls back to the calendar's default
    // rather than the current time.
    calendar->clear();

    icu::UnicodeString digits = icu::UnicodeString::fromUTF8(text);
    // Lengths count UTF-16 units. "20151203" sets year 2015, month index 11 and day 3, and leaves
    // the time at its defaults.
    int32_t length = digits.length();
    if (length >= 4)
        calendar->set(UCAL_YEAR, datePiece(digits, 0, 4));
    // The calendar counts months from 0; out-of-range values roll over as the platform's do.
    if (length >= 6)
        calendar->set(UCAL_MONTH, datePiece(digits, 4, 2) - 1);
    if (length >= 8)
        calendar->set(UCAL_DATE, datePiece(digits, 6, 2));
    if (length >= 10)
        calendar->set(UCAL_HOUR_OF_DAY, datePiece(digits, 8, 2));
    if (length >= 12)
        calendar->set(UCAL_MINUTE, datePiece(digits, 10, 2));
    if (length >= 14)
        calendar->set(UCAL_SECOND, datePiece(digits, 12, 2));
    UDate date = calendar->getTime(status);
    if (U_FAILURE(status))
        return {};

    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(format), icu::Locale("zh_CN"),
                                    status);
    if (U_FAILURE(status))
        return {};
    // The formatter uses the same default zone as the reading step, so the shown fields match the
    // digits given.
    formatter.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    formatter.format(date, out);
    std::string result;
    out.toUTF8String(result);
    return result;
}
