/*
 * Builds a fixed hall as map text once and hands it to a bare seat map every time the screen
 * appears. Rows are joined by ';' and places by ','. '_' marks a gap, and a seat reads
 * id:row:number:state.
 */
#include "movie/UITestVC.h"

#include <fmt/format.h>

#include <vector>

namespace {

constexpr int kSampleRows = 15;
constexpr int kSamplePlaces = 28;

// Gaps at each end of a row (row numbers from 1).
int sampleEndGaps(int row) {
    // Example: row 1 has 2 gaps at each end, leaving 24 seats; rows 12 to 14 have 3 each, leaving
    // 22.
    if (row == 1)
        return 2;
    if (row == 2 || row == kSampleRows)
        return 1;
    if (row >= 12 && row <= 14)
        return 3;
    return 0;
}

std::string buildSampleHall() {
    std::string map;
    for (int row = 1; row <= kSampleRows; ++row) {
        const int gaps = sampleEndGaps(row);
        const int seats = kSamplePlaces - 2 * gaps;
        const int half = seats / 2;
        if (row > 1)
            map += ';';
        for (int place = 1; place <= kSamplePlaces; ++place) {
            if (place > 1)
                map += ',';
            const int k = place - gaps;  // the seat's place among the row's seats, from 1
            if (k < 1 || k > seats) {
                map += '_';
                continue;
            }
            // Odd numbers down to 1, then even numbers up from 2.
            const int number = k <= half ? 2 * (half - k) + 1 : 2 * (k - half);
            // State 0 only for places 4 to 7 of row 1; every other seat gets 1.
            const int state = (row == 1 && place >= 4 && place <= 7) ? 0 : 1;
            // Example: row 3, place 5 (no gaps, half 14) gives "08010305:3:19:1".
            map += fmt::format("0801{:02}{:02}:{}:{}:{}", row, place, row, number, state);
        }
    }
    return map;
}

}  // namespace

std::shared_ptr<UITestVC> UITestVC::create() {
    return std::shared_ptr<UITestVC>(new UITestVC());
}

const std::string& UITestVC::sampleMap() {
    // Built on the first call, then the same string every time after.
    static const std::string map = buildSampleHall();
    return map;
}

void UITestVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto hall = MovieSeatView::create({0, 64, root->bounds().width(), 400});
    hall->setBackgroundColor(gfx::Color::whiteColor());
    root->addSubview(hall);
    seatView = hall;
}

void UITestVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (auto hall = seatView.lock())
        hall->assingData(sampleMap());
}
