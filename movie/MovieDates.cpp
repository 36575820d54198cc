/*
 * Splits each date string into the date that is sent back and a menu title made of its caption and
 * the formatted date. The menu handler keeps the dates in menu order and maps a tapped index to
 * its date.
 */
#include "movie/MovieDates.h"

#include "common/ComFormat.h"
#include "common/HMenuView.h"

namespace {

constexpr const char* kTitleDateFormat = "MM月dd日";

}  // namespace

MovieDates readMovieDates(const nlohmann::json& dateAry) {
    MovieDates read;
    if (!dateAry.is_array())
        return read;
    for (const auto& element : dateAry) {
        const std::string text = element.is_string() ? element.get<std::string>() : std::string();
        const auto comma = text.find(',');
        // With no comma, substr takes the whole text as the date.
        std::string date = text.substr(0, comma);
        std::string caption;
        if (comma != std::string::npos) {
            const auto next = text.find(',', comma + 1);
            // next - comma - 1 is the length between the two commas, so "A,B,C" gives caption "B";
            // with no second comma, npos takes the rest.
            caption = text.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
        }
        read.titles.push_back(caption + formatDateStr(date, kTitleDateFormat));
        read.dates.push_back(std::move(date));
    }
    return read;
}

void assignMovieDateMenu(HMenuView& menu, MovieDates read,
                         std::function<void(const std::string& date)> onDate) {
    menu.itemHandle = [onDate = std::move(onDate), dates = std::move(read.dates)](int index) {
        // A tapped index outside the dates is ignored.
        if (index >= 0 && index < static_cast<int>(dates.size()))
            onDate(dates[index]);
    };
    menu.assignData(read.titles);
}
