#pragma once

// Where the samples' days fall. The sample files are written as if the server started on
// kWrittenFor; at load every date in them moves by whole days so that this day becomes the
// server's start day, and the samples keep their distance to "now" however late the run.
//
//   SampleDays days(SampleDays::localDay(state.orders().now()));
//   days.compact("202612201930");   // "202612211930" when the server started on 2026-12-15

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

class SampleDays {
  public:
    static constexpr std::chrono::year_month_day kWrittenFor{
        std::chrono::year(2026), std::chrono::month(12), std::chrono::day(14)};

    explicit SampleDays(std::chrono::year_month_day startDay = kWrittenFor);

    // Whole days the samples move.
    int offset() const { return offset_; }

    // "yyyyMMdd" or "yyyyMMddHHmm"; anything else unchanged.
    std::string compact(const std::string& text) const;
    // "yyyy-MM-dd", "yyyy.MM.dd" or either followed by more text (" 19:30").
    std::string written(const std::string& text) const;
    // "M月d日" at the start of the text (the year is the one nearest to kWrittenFor).
    std::string monthDay(const std::string& text) const;

    // The local calendar day of a time in seconds since 1970.
    static std::chrono::year_month_day localDay(std::int64_t seconds);
    // "yyyy-MM-dd"; none when it is not a valid day.
    static std::optional<std::chrono::year_month_day> parseDay(const std::string& text);
    // Local "yyyyMMdd" with "HH:mm", or "yyyyMMddHHmm", as seconds since 1970; none when
    // malformed.
    static std::optional<std::int64_t> localTime(const std::string& compactDay,
                                                 const std::string& hhmm = {});

  private:
    std::chrono::year_month_day moved(std::chrono::year_month_day day) const;

    int offset_ = 0;
};

}  // namespace devserver
