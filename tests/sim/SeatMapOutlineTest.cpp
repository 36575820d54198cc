// A seat map larger than a screen is outlined as a screenful of rows and a summary of the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/PlaceGrid.h"
#include "platform/ui/ViewController.h"
#include "tests/sim/SimulatorFixture.h"

namespace {

// A hall of `rows` rows of `seats` seats each, made as they are asked for: every third seat is
// sold, the first seat of row 2 is picked. It counts how often it is read whole.
class BigHall : public ui::View, public ui::PlaceGrid {
  public:
    // The constructor is private, so a hall is made only here and always held by a shared_ptr.
    static std::shared_ptr<BigHall> create(int rows, int seats) {
        std::shared_ptr<BigHall> hall(new BigHall());
        hall->rows_ = rows;
        hall->seats_ = seats;
        return hall;
    }
    // Builds every row at once and counts the call; a 2^20-row hall would mean that many vectors,
    // and the tests expect the outline never to call this.
    std::vector<std::vector<Place>> placeRows() const override {
        ++wholeGridReads;
        std::vector<std::vector<Place>> all;
        for (int r = 0; r < rows_; ++r)
            all.push_back(row(r));
        return all;
    }
    // Rows are built one at a time, and the walk stops as soon as each returns false, so an
    // outline that stops after a screenful builds only those rows.
    void visitPlaceRows(const std::function<bool(const std::vector<Place>&)>& each) const override {
        for (int r = 0; r < rows_; ++r) {
            if (!each(row(r)))
                return;
        }
    }
    // Mutable so that the const placeRows can count its calls.
    mutable int wholeGridReads = 0;

  private:
    BigHall() : ui::View({0, 100, 375, 400}) {}
    std::vector<Place> row(int r) const {
        std::vector<Place> places;
        places.reserve(static_cast<std::size_t>(seats_));
        for (int n = 1; n <= seats_; ++n) {
            // Every third seat is sold: of 2^16 seats that gives 21845 sold and 43691 free. Rows
            // and seats are numbered from 1, so r == 1 is row 2.
            State state = n % 3 == 0 ? State::Taken : State::Free;
            if (r == 1 && n == 1)
                state = State::Picked;
            places.push_back(Place{state, r + 1, n, {}});
        }
        return places;
    }
    int rows_ = 0;
    int seats_ = 0;
};

class SeatMapOutlineTest : public SimulatorFixture {
  protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        screen = ui::ViewController::create();
        show(screen);
    }
    void TearDown() override {
        screen.reset();
        SimulatorFixture::TearDown();
    }
    std::shared_ptr<ui::ViewController> screen;
};

std::size_t lineCount(const std::string& text) {
    // Counts newline characters, so a final line without one is not counted.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t longestLine(const std::string& text) {
    std::istringstream in(text);
    std::size_t longest = 0;
    for (std::string line; std::getline(in, line);)
        longest = std::max(longest, line.size());
    return longest;
}

TEST_F(SeatMapOutlineTest, ALargeMapShowsAScreenfulAndCountsTheRest) {
    struct Case {
        const char* name;
        int rows;
        int seats;
        const char* counts;   // the header's count of the whole map
        const char* lastRow;  // the last row shown, then what is summarised
    };
    // With one seat per row, n % 3 is never 0, so every seat is free except the picked one. In the
    // 300 by 300 hall, 90000 seats give 30000 sold, 1 picked and 59999 free. 65536 less 65506,
    // 1048576 less 1048546, and 300 less 270 each leave the same 30 rows shown.
    const Case cases[] = {
        {"2^20 rows of one seat", 1 << 20, 1, "1048575 free, 1 picked, 0 sold",
         "… 1048546 more rows\n"},
        {"2^16 rows of one seat", 1 << 16, 1, "65535 free, 1 picked, 0 sold",
         "row 30: 1\n    … 65506 more rows\n"},
        {"one row of 2^16 seats", 1, 1 << 16, "43691 free, 0 picked, 21845 sold", "row 1: 1 2 3x"},
        {"300 rows of 300 seats", 300, 300, "59999 free, 1 picked, 30000 sold",
         "… 270 more rows\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hall = BigHall::create(c.rows, c.seats);
        screen->view()->addSubview(hall);
        std::string text = run("show");
        // The limits on lines, total size and line width must hold however large the hall is.
        EXPECT_LE(lineCount(text), 40u) << text.substr(0, 2000);
        EXPECT_LE(text.size(), 8000u);
        EXPECT_LE(longestLine(text), 400u);
        EXPECT_TRUE(has(text, c.counts)) << text.substr(0, 2000);
        EXPECT_TRUE(has(text, c.lastRow)) << text.substr(0, 2000);
        EXPECT_EQ(hall->wholeGridReads, 0) << "read a row at a time, never all at once";
        // Removed so the next case's outline sees only its own hall.
        hall->removeFromSuperview();
    }
}

TEST_F(SeatMapOutlineTest, ALongRowShowsItsFirstSeatsAndHowManyMore) {
    auto hall = BigHall::create(2, 100);
    screen->view()->addSubview(hall);
    std::string text = run("show");
    // * marks the picked seat of row 2 and x a sold one.
    EXPECT_TRUE(has(text, "row 2: 1* 2 3x 4")) << text;
    // A 100-seat row lists seats up to 50, then counts the other 50.
    EXPECT_TRUE(has(text, " 50 … 50 more seats\n")) << text;
    EXPECT_FALSE(has(text, "more rows")) << text;
}

}  // namespace
