#pragma once

// The date strings of the movie date lists ("20261220,周日": the date as the server reads it
// back, then the caption) turned into what a date menu needs.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct MovieDates {
    std::vector<std::string> dates;   // sent back unchanged as "date"
    std::vector<std::string> titles;  // caption followed at once by "MM月dd日"
};

// Only the first two comma-separated fields count; a string without a comma is a date with no
// caption; an element that is not a string reads as an empty date. Anything but an array gives
// no dates.
MovieDates readMovieDates(const nlohmann::json& dateAry);

class HMenuView;
// Fills the menu with the dates' titles; a choice hands its date to onDate.
void assignMovieDateMenu(HMenuView& menu, MovieDates read,
                         std::function<void(const std::string& date)> onDate);
