/*
 * Moves the calendar days written in sample texts by a fixed number of whole days, and reads local
 * times. The constructor stores the distance in days from kWrittenFor to the start day, and
 * moved() adds it through sys_days, so month and year ends carry over. compact, written and
 * monthDay each parse one text shape, validate it with calendarDay, move it and keep any trailing
 * text. Text that does not match, or names no real day, comes back unchanged. The static helpers
 * parse a dashed day and convert local times with localtime_r and mktime.
 */
#include "devserver/SampleDays.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

namespace devserver {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Returns false when the text is too short, so callers may index the checked positions afterwards.
bool digitsAt(const std::string& text, std::size_t from, std::size_t count) {
    if (text.size() < from + count)
        return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// atoi is used only on ranges that digitsAt has already checked, so it never meets non-digits
// here.
int numberAt(const std::string& text, std::size_t from, std::size_t count) {
    return std::atoi(text.substr(from, count).c_str());
}

// year_month_day::ok rejects values such as month 13 or day 31 of a 30-day month, and each caller
// then treats the text as not a date.
std::optional<year_month_day> calendarDay(int y, int m, int d) {
    year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!ymd.ok())
        return std::nullopt;
    return ymd;
}

}  // namespace

// The offset is negative when the start day precedes kWrittenFor. A start day two days after it
// gives 2, and moved() then adds two days to each sample date.
SampleDays::SampleDays(year_month_day startDay)
    : offset_(static_cast<int>((sys_days(startDay) - sys_days(kWrittenFor)).count())) {}

year_month_day SampleDays::moved(year_month_day ymd) const {
    return year_month_day(sys_days(ymd) + std::chrono::days(offset_));
}

std::string SampleDays::compact(const std::string& text) const {
    // Only texts of 8 or 12 digits qualify. substr(8) keeps the HHmm part of a 12-digit text and
    // is empty for 8 digits. With offset 2, a day 30 of a 30-day month moves into the next month.
    if ((text.size() != 8 && text.size() != 12) || !digitsAt(text, 0, text.size()))
        return text;
    auto ymd = calendarDay(numberAt(text, 0, 4), numberAt(text, 4, 2), numberAt(text, 6, 2));
    if (!ymd)
        return text;
    const auto m = moved(*ymd);
    return fmt::format("{:04d}{:02d}{:02d}", static_cast<int>(m.year()),
                       static_cast<unsigned>(m.month()), static_cast<unsigned>(m.day())) +
           text.substr(8);
}

std::string SampleDays::written(const std::string& text) const {
    // The digit checks come first because digitsAt also checks the length, so text[4] and text[7]
    // are read only once the text has at least ten characters. Both separators must match and be
    // "-" or ".".
    if (!digitsAt(text, 0, 4) || !digitsAt(text, 5, 2) || !digitsAt(text, 8, 2) ||
        text[4] != text[7] || (text[4] != '-' && text[4] != '.'))
        return text;
    auto ymd = calendarDay(numberAt(text, 0, 4), numberAt(text, 5, 2), numberAt(text, 8, 2));
    if (!ymd)
        return text;
    const auto m = moved(*ymd);
    return fmt::format("{:04d}{}{:02d}{}{:02d}", static_cast<int>(m.year()), text[4],
                       static_cast<unsigned>(m.month()), text[4], static_cast<unsigned>(m.day())) +
           text.substr(10);
}

std::string SampleDays::monthDay(const std::string& text) const {
    int m = 0, d = 0, used = 0;
    // %n records how far the two numbers and the 月 and 日 characters were read. The rest of the
    // text is appended unchanged after the moved day.
    if (std::sscanf(text.c_str(), "%d月%d日%n", &m, &d, &used) != 2 || used == 0)
        return text;
    // The year that puts the day nearest to the day the samples were written for.
    std::optional<year_month_day> best;
    long bestDistance = 0;
    const int written = static_cast<int>(kWrittenFor.year());
    // On a tie the earlier year is kept, since only a strictly smaller distance replaces best.
    // Because kWrittenFor falls in December, a January day lands in the following year. A day
    // valid in none of the three years, such as 2月30日, leaves the text unchanged.
    for (int y : {written - 1, written, written + 1}) {
        auto candidate = calendarDay(y, m, d);
        if (!candidate)
            continue;
        const long distance = std::labs((sys_days(*candidate) - sys_days(kWrittenFor)).count());
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best)
        return text;
    const auto n = moved(*best);
    return fmt::format("{}月{}日", static_cast<unsigned>(n.month()),
                       static_cast<unsigned>(n.day())) +
           text.substr(static_cast<std::size_t>(used));
}

// Uses the process's local time zone through localtime_r. The tm fields count years from 1900 and
// months from 0, hence the adjustments.
year_month_day SampleDays::localDay(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return *calendarDay(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::optional<year_month_day> SampleDays::parseDay(const std::string& text) {
    if (text.size() != 10 || !digitsAt(text, 0, 4) || text[4] != '-' || !digitsAt(text, 5, 2) ||
        text[7] != '-' || !digitsAt(text, 8, 2))
        return std::nullopt;
    return calendarDay(numberAt(text, 0, 4), numberAt(text, 5, 2), numberAt(text, 8, 2));
}

// A compactDay with hhmm "19:30" becomes a 12-digit text ending in 1930. When hhmm is empty,
// compactDay must already hold all twelve digits.
std::optional<std::int64_t> SampleDays::localTime(const std::string& compactDay,
                                                  const std::string& hhmm) {
    std::string text = compactDay;
    if (!hhmm.empty()) {
        if (hhmm.size() != 5 || hhmm[2] != ':')
            return std::nullopt;
        text += hhmm.substr(0, 2) + hhmm.substr(3, 2);
    }
    if (text.size() != 12 || !digitsAt(text, 0, 12))
        return std::nullopt;
    // Only the day is validated here; the hour and minute are handed to mktime as read.
    if (!calendarDay(numberAt(text, 0, 4), numberAt(text, 4, 2), numberAt(text, 6, 2)))
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = numberAt(text, 0, 4) - 1900;
    tm.tm_mon = numberAt(text, 4, 2) - 1;
    tm.tm_mday = numberAt(text, 6, 2);
    tm.tm_hour = numberAt(text, 8, 2);
    tm.tm_min = numberAt(text, 10, 2);
    // The value -1 lets mktime decide whether daylight saving applies to that local time.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace devserver
