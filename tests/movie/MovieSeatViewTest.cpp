/*
 * Checks the seat map from the string it gets to the places it lays out, draws and lets a finger
 * pick. SeatObj parsing is checked text by text. The SeatMapTest fixture builds a MovieSeatView of
 * a chosen size, records the size of each change report, and reads places back by grid position or
 * by row and seat number. Taps go through ui::UserInput at a point, so hit testing, the
 * maxSelected limit and the silent reset on new data are tested as a user meets them. Rendered
 * pixels are compared with the state images, and a fuzz loop feeds random strings and frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "movie/MovieSeatView.h"
#include "movie/SeatObj.h"
#include "movie/UITestVC.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/render/Renderer.h"
#include "tests/graphics/ColorExpect.h"

namespace {

// A text is split on colons into id, row, number and state, and only exactly four fields make a
// seat. Any other count gives status -1, no id and row and number 0. For example, "A:3:5:1" gives
// id A, status 1, row 3 and col 5.
TEST(SeatObjTest, PositionTexts) {
    struct Case {
        const char* text;
        std::optional<std::string> id;
        int status, row, col;
    };
    // Numbers are read leniently. A leading space and a sign are accepted and trailing non-digits
    // are dropped. Values beyond int are clamped, so 99999999999 becomes INT_MAX and its negative
    // becomes INT_MIN.
    const Case cases[] = {
        {"08010104:1:21:0", "08010104", 0, 1, 21},
        {"A:3:5:1", "A", 1, 3, 5},
        {"_", std::nullopt, -1, 0, 0},
        {"", std::nullopt, -1, 0, 0},
        {"A:3:5", std::nullopt, -1, 0, 0},      // three fields: a gap
        {"A:3:5:0:9", std::nullopt, -1, 0, 0},  // five fields: a gap
        {"::::", std::nullopt, -1, 0, 0},
        {":::", "", 0, 0, 0},               // four empty fields: a free seat numbered 0
        {"A: -4:+7x:busy", "A", 0, -4, 7},  // lenient numbers; a state without digits is free
        {"A:2:3:2", "A", 2, 2, 3},          // another state: drawn as a gap
        {"A:99999999999:-99999999999:1", "A", 1, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto seat = SeatObj::init(c.text);
        EXPECT_EQ(seat->seatId, c.id);
        EXPECT_EQ(seat->status, c.status);
        EXPECT_EQ(seat->row, c.row);
        EXPECT_EQ(seat->col, c.col);
        // A freshly parsed seat is never selected, whatever its status.
        EXPECT_FALSE(seat->selected);
    }
}

// A seat map of the given size, outside any window.
class SeatMapTest : public ::testing::Test {
  protected:
    using State = ui::PlaceGrid::State;

    // The change handler is set before assingData, so any report made while loading would be
    // counted in reports.
    std::shared_ptr<MovieSeatView> map(const std::string& text, double w = 375, double h = 480) {
        auto view = MovieSeatView::create({0, 0, w, h});
        view->changeHandler = [this](const std::vector<std::shared_ptr<SeatObj>>& seats) {
            reports.push_back(seats.size());
        };
        view->assingData(text);
        return view;
    }
    // The states of every place, row after row.
    static std::vector<State> states(const MovieSeatView& view) {
        std::vector<State> found;
        for (auto& row : view.placeRows()) {
            for (auto& p : row)
                found.push_back(p.state);
        }
        return found;
    }
    // The place drawn for the seat with that row and seat number.
    static ui::PlaceGrid::Place seat(const MovieSeatView& view, int row, int number) {
        auto place = view.findPlace(row, number);
        // A missing place fails the check, and a default Place is returned so the caller can go
        // on.
        EXPECT_TRUE(place) << row << "/" << number;
        return place.value_or(ui::PlaceGrid::Place{});
    }
    // A finger on the middle of a place.
    static bool tap(const std::shared_ptr<MovieSeatView>& view, const ui::PlaceGrid::Place& p) {
        // The tap lands on the centre of the place's frame, in the map's own coordinates. The
        // result is whatever UserInput::tap reports.
        return ui::UserInput::tap(view, p.frame.center());
    }
    static bool tap(const std::shared_ptr<MovieSeatView>& view, int row, int number) {
        return tap(view, seat(*view, row, number));
    }

    // Captures log lines for the whole test, so limit and refusal messages can be looked up
    // afterwards.
    foundation::LogCapture log;
    // One entry per change report, holding the number of selected seats that report carried.
    std::vector<std::size_t> reports;
};

TEST_F(SeatMapTest, ALoneGapDrawsTheCaptionAndOneEmptyPlace) {
    auto view = map("_");
    // The lone gap still makes a 1 by 1 grid, so maxRow and maxCol count places, not seats.
    EXPECT_EQ(view->maxRow, 1);
    EXPECT_EQ(view->maxCol, 1);
    ASSERT_EQ(view->subviews().size(), 1u) << "the caption; the places are drawn by the map";
    auto caption = std::dynamic_pointer_cast<ui::Label>(view->subviews()[0]);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "屏幕方向");
    // The caption is 30 points in from each side: 375 - 2 × 30 = 315 wide.
    EXPECT_EQ(caption->frame(), gfx::Rect(30, 10, 315, 20));
    auto rows = view->placeRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].state, State::Gap);
    // Tapping a gap neither selects a seat nor reports a change.
    tap(view, rows[0][0]);
    EXPECT_TRUE(view->selectedSet.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(SeatMapTest, GridPositionTagAndPitch) {
    // Two rows, the longest of four places; the seat sits in grid column 1 of row 1.
    auto view = map("_,_,_,_;_,s1:3:5:0,_", 375, 480);
    EXPECT_EQ(view->maxRow, 2);
    EXPECT_EQ(view->maxCol, 4);
    // Four places across give (375 - 20) / 4 = 88.75, and two rows down give (480 - 80) / 2 = 200,
    // so the smaller 88.75 wins. The seat at grid (1, 1) then starts at 98.75, 128.75 and is 0.8 ×
    // 88.75 = 71 points square.
    const double pitch = std::min((375.0 - 20) / 4, (480.0 - 80) / 2);  // 88.75
    auto free = seat(*view, 3, 5);
    EXPECT_EQ(free.frame, gfx::Rect(pitch * 1 + 10, pitch * 1 + 40, 0.8 * pitch, 0.8 * pitch));
    EXPECT_EQ(view->placeFrame(1, 1), free.frame);
    // The tag is column plus row times maxCol, here 1 + 1 × 4 = 5.
    EXPECT_EQ(view->placeTag(1, 1), 1 + 1 * view->maxCol);
    EXPECT_EQ(free.state, State::Free);
    EXPECT_EQ(states(*view).size(), 7u) << "every place, empty or not, is laid out";
}

TEST_F(SeatMapTest, StatesAndRowsOfDifferentLengths) {
    // Seat c parses, but its state 7 is neither 0 nor 1, so it is laid out as a gap. Row 2 holds
    // one seat and is shorter than maxCol.
    auto view = map("a:1:1:1,b:1:2:0,c:1:3:7;d:2:1:0");
    ASSERT_EQ(view->maxCol, 3);
    EXPECT_EQ(states(*view),
              (std::vector<State>{State::Taken, State::Free, State::Gap, State::Free}))
        << "a state other than 0 and 1 is an empty place";
    auto rows = view->placeRows();
    EXPECT_EQ(rows[1][0].frame.x(), rows[0][0].frame.x()) << "a short row starts at the left";
    // The limit is raised so that any refusal below comes from the place's state, not from the
    // limit.
    view->maxSelected = 4;
    tap(view, rows[0][0]);  // a taken seat
    tap(view, rows[0][2]);  // an empty place
    EXPECT_TRUE(view->selectedSet.empty());
    EXPECT_TRUE(reports.empty());
}

// The rows handed one at a time are those of placeRows, and the reader may stop early.
TEST_F(SeatMapTest, RowsAreVisitedOneAtATimeUntilTheReaderStops) {
    // The middle row is a lone gap, so the visitor also sees a row with no seat in it.
    auto view = map("a:1:1:1,b:1:2:0;_;d:3:1:0");
    std::vector<std::vector<ui::PlaceGrid::Place>> seen;
    view->visitPlaceRows([&](const std::vector<ui::PlaceGrid::Place>& row) {
        seen.push_back(row);
        // Returning true asks for the next row.
        return true;
    });
    auto rows = view->placeRows();
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(seen[r].size(), rows[r].size());
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            EXPECT_EQ(seen[r][i].state, rows[r][i].state);
            EXPECT_EQ(seen[r][i].number, rows[r][i].number);
            EXPECT_EQ(seen[r][i].frame, rows[r][i].frame);
        }
    }
    int visits = 0;
    // Returning false on the second call ends the walk, so the third row is never handed over and
    // visits stays 2.
    view->visitPlaceRows([&](const std::vector<ui::PlaceGrid::Place>&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

// A tap finds its seat by its point: the room between two seats, and beside the map, is no
// seat's.
TEST_F(SeatMapTest, ATapBetweenSeatsPicksNothing) {
    // Two rows of two seats. Each seat is 0.8 of the pitch, so the last 0.2 of every cell is empty
    // room.
    auto view = map("a:1:1:0,b:1:2:0;c:2:1:0,d:2:2:0", 375, 480);
    view->maxSelected = 4;
    const gfx::Rect f = view->placeFrame(0, 0);
    // The frame width is 0.8 of the pitch, so dividing by 0.8 recovers the pitch.
    const double pitch = f.width() / 0.8;
    // The first two points fall in the empty room right of and below seat a. The next two lie just
    // above and left of the grid. The last two are two pitches on, past the second column and the
    // second row.
    const gfx::Point misses[] = {{f.maxX() + 0.1 * pitch, f.midY()},
                                 {f.midX(), f.maxY() + 0.1 * pitch},
                                 {f.x() - 1, f.midY()},
                                 {f.midX(), f.y() - 1},
                                 {f.x() + 2 * pitch + 1, f.midY()},
                                 {f.midX(), f.y() + 2 * pitch + 1}};
    for (auto at : misses)
        ui::UserInput::tap(view, at);
    EXPECT_TRUE(view->selectedSet.empty());
    // Half a point inside the lower right corner still belongs to seat a.
    ASSERT_TRUE(ui::UserInput::tap(view, {f.maxX() - 0.5, f.maxY() - 0.5}));
    ASSERT_EQ(view->selectedSet.size(), 1u);
    EXPECT_EQ(view->selectedSet[0]->seatId, "a");
    ASSERT_TRUE(tap(view, 2, 2));
    EXPECT_EQ(view->selectedSet[1]->seatId, "d");
    // seatAt takes zero-based grid indices, so (1, 1) is seat d, row 2 number 2.
    EXPECT_TRUE(view->seatAt(1, 1).selected);
}

TEST_F(SeatMapTest, AFinalSemicolonAddsARowThatShrinksHeightLimitedSeats) {
    auto without = map("a:1:1:0,b:1:2:0", 375, 120);
    // The trailing semicolon adds an empty second row. With 120 points of height, the pitch falls
    // from min(177.5, 40) = 40 to min(177.5, 20) = 20.
    auto with = map("a:1:1:0,b:1:2:0;", 375, 120);
    EXPECT_EQ(with->maxRow, 2);
    EXPECT_LT(seat(*with, 1, 1).frame.width(), seat(*without, 1, 1).frame.width());
}

// The pitch would be zero or negative: only the caption, nothing to tap.
TEST_F(SeatMapTest, NoRoomForSeatsDrawsOnlyTheCaption) {
    struct Case {
        const char* name;
        double w, h;
    };
    // The pitch is min((w - 20) / maxCol, (h - 80) / maxRow). A width of 20 or a height of 80
    // makes it zero, and 10, 40 or 0 make it negative.
    const Case cases[] = {{"no width", 20, 480},
                          {"no height", 375, 80},
                          {"nothing", 0, 0},
                          {"too narrow", 10, 480},
                          {"too low", 375, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = map("a:1:1:0,b:1:2:0", c.w, c.h);
        view->maxSelected = 4;
        EXPECT_EQ(view->subviews().size(), 1u);
        EXPECT_TRUE(view->placeRows().empty());
        EXPECT_FALSE(view->findPlace(1, 1));
        // maxRow still reads 1 although nothing is laid out.
        EXPECT_EQ(view->maxRow, 1);
        ui::UserInput::tap(view, {c.w / 2, c.h / 2});
        EXPECT_TRUE(view->selectedSet.empty());
    }
    auto fresh = MovieSeatView::create({0, 0, 375, 480});
    // A view never given a string draws only its caption when asked to draw.
    fresh->drawSeats();
    EXPECT_EQ(fresh->subviews().size(), 1u) << "never given a string";
    EXPECT_TRUE(fresh->placeRows().empty());
}

TEST_F(SeatMapTest, AtMostMaxSelectedSeatsArePicked) {
    // Five free seats in one row, with a limit of four.
    auto view = map("a:1:1:0,b:1:2:0,c:1:3:0,d:1:4:0,e:1:5:0");
    view->maxSelected = 4;
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(tap(view, 1, n));
    EXPECT_EQ(reports, (std::vector<std::size_t>{1, 2, 3, 4}));

    // The fifth tap lands but is refused. The refusal is logged, the seat stays Free and no report
    // follows.
    EXPECT_TRUE(tap(view, 1, 5));
    EXPECT_TRUE(log.contains("超过最大订票数量"));
    EXPECT_EQ(seat(*view, 1, 5).state, State::Free);
    EXPECT_EQ(view->selectedSet.size(), 4u);
    EXPECT_EQ(reports.size(), 4u) << "the owner is not told of a refusal";

    // Unpicking seat 2 reports 3, which frees room, so seat 5 can then be picked and reports 4.
    EXPECT_TRUE(tap(view, 1, 2));
    EXPECT_EQ(seat(*view, 1, 2).state, State::Free);
    EXPECT_FALSE(view->seatAt(0, 1).selected);
    EXPECT_TRUE(tap(view, 1, 5));
    EXPECT_EQ(seat(*view, 1, 5).state, State::Picked);
    EXPECT_TRUE(view->seatAt(0, 4).selected);
    EXPECT_EQ(reports, (std::vector<std::size_t>{1, 2, 3, 4, 3, 4}));
    std::vector<std::string> picked;
    for (auto& s : view->selectedSet)
        picked.push_back(s->seatId.value_or(""));
    // Removing b closes its slot, and e is appended at the end.
    EXPECT_EQ(picked, (std::vector<std::string>{"a", "c", "d", "e"}));
}

TEST_F(SeatMapTest, ANewStringEmptiesTheSelectionSilently) {
    auto view = map("a:1:1:0,b:1:2:0");
    view->maxSelected = 4;
    ASSERT_TRUE(tap(view, 1, 1));
    // The same string again still empties the selection, without calling the change handler, so
    // reports keeps only the first tap's entry.
    view->assingData("a:1:1:0,b:1:2:0");
    EXPECT_TRUE(view->selectedSet.empty());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(seat(*view, 1, 1).state, State::Free);
}

// A grid beyond the largest hall is refused whole, as if no string had come: nothing is laid
// out, and a tag (c + r × maxCol) can never pass the range of an int.
TEST_F(SeatMapTest, AHallBeyondTheLargestIsRefused) {
    // The limit is 2^20 = 1,048,576 places, counted as rows times the longest row. 1024 × 1024
    // sits exactly on it, and 1025 × 1024 is over. 50,000 × 50,001 is refused although most rows
    // hold a single place, because the product is what counts.
    const struct {
        const char* name;
        int rows;
        int longest;
        bool fits;
    } cases[] = {
        {"1024 by 1024", 1024, 1024, true},
        {"one row of 2^20", 1, 1 << 20, true},
        {"1025 by 1024", 1025, 1024, false},
        {"one row too wide", 1, (1 << 20) + 1, false},
        {"one wide row, many short", 50'000, 50'001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The longest row first, then short rows; a free seat last, every other place a gap.
        std::string text;
        // The first row gets longest gaps, then every further row gets one gap. pop_back removes
        // the final gap so the free seat takes its place.
        for (int i = 1; i < c.longest; ++i)
            text += "_,";
        text += "_";
        for (int r = 1; r < c.rows; ++r)
            text += ";_";
        text.pop_back();
        text += "z:9:9:0";
        // sizeRefusal is empty exactly for grids that fit.
        EXPECT_EQ(!MovieSeatView::sizeRefusal(text), c.fits);
        if (c.fits)
            continue;
        log.clear();
        auto view = map(text);
        view->maxSelected = 4;
        // The refused string is still kept in dataStr, yet maxRow falls to 0 and only the caption
        // remains.
        EXPECT_EQ(view->dataStr, text);
        EXPECT_EQ(view->maxRow, 0);
        EXPECT_EQ(view->subviews().size(), 1u);
        EXPECT_TRUE(view->placeRows().empty());
        EXPECT_FALSE(view->findPlace(9, 9));
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{
                      "seat map refused: " + std::to_string(c.rows) +
                      (c.rows == 1 ? " row by " : " rows by ") + std::to_string(c.longest) +
                      " places, more than the 1048576 places of the largest hall"});
    }
    // An empty string and bare semicolons are never refused.
    EXPECT_FALSE(MovieSeatView::sizeRefusal(""));
    EXPECT_FALSE(MovieSeatView::sizeRefusal(";;;"));
}

// The picture shows each seat with the image of its state, where the map put it: drawn once,
// then after picks (only the picked seats are drawn anew), and off whole pixels in a screen.
TEST_F(SeatMapTest, TheDrawnMapShowsEachStateImage) {
    // The screen is taller than the map, so the map can sit at a fractional y offset inside it.
    auto screen = ui::View::create({0, 0, 375, 230});
    auto view = map("a:1:1:0,b:1:2:0,c:1:3:1,_", 375, 200);
    // A y of 10.25 puts the seats off whole pixels.
    view->setFrame({0, 10.25, 375, 200});
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->maxSelected = 4;
    screen->addSubview(view);
    struct Shown {
        int number;
        const char* image;
    };
    // Renders the whole screen and, for each seat, compares two points on its vertical centre line
    // with the same relative points of the state image. Transparent image pixels are expected to
    // show the white background.
    auto expectShown = [&](const std::vector<Shown>& seats) {
        auto picture = ui::render::renderImage(*screen);
        ASSERT_TRUE(picture);
        // Converts points to pixels of the rendered picture.
        const double scale = picture->pixelWidth() / screen->bounds().width();
        for (const auto& s : seats) {
            SCOPED_TRACE(s.image);
            auto source = gfx::Image::named(s.image);
            ASSERT_TRUE(source);
            gfx::Rect f = view->convertRect(seat(*view, 1, s.number).frame, screen.get());
            for (double fy : {0.3, 0.78}) {
                gfx::Color drawn =
                    picture->pixelAt(static_cast<int>((f.x() + 0.5 * f.width()) * scale),
                                     static_cast<int>((f.y() + fy * f.height()) * scale));
                gfx::Color own = source->pixelAt(source->pixelWidth() / 2,
                                                 static_cast<int>(source->pixelHeight() * fy));
                if (own.alpha < 0.5)
                    own = gfx::Color::whiteColor();
                expectColorNear(drawn, own, 0.12);
            }
        }
        // The gap beside them stays the map's background.
        gfx::Rect gap = view->convertRect(view->placeFrame(0, 3), screen.get());
        expectColorNear(picture->pixelAt(static_cast<int>(gap.midX() * scale),
                                         static_cast<int>(gap.midY() * scale)),
                        gfx::Color::whiteColor(), 0.01);
    };
    // Seat 3 is taken and keeps its image through every pick.
    expectShown({{1, "座位_可选"}, {2, "座位_可选"}, {3, "座位_不可选"}});
    ASSERT_TRUE(tap(view, 1, 2));
    expectShown({{1, "座位_可选"}, {2, "座位_选中"}, {3, "座位_不可选"}});
    // Picking 1 and then unpicking 2 swaps which seat shows the picked image.
    ASSERT_TRUE(tap(view, 1, 1));
    ASSERT_TRUE(tap(view, 1, 2));
    expectShown({{1, "座位_选中"}, {2, "座位_可选"}, {3, "座位_不可选"}});
    // Moved by part of a pixel: drawn again for its new place.
    view->setFrame({0, 10.5, 375, 200});
    expectShown({{1, "座位_选中"}, {2, "座位_可选"}, {3, "座位_不可选"}});
}

TEST(UITestVCTest, SampleHallAndItsUnsetLimit) {
    const std::string& sample = UITestVC::sampleMap();
    // The built-in hall has 15 rows by 28 places and exactly four free seats.
    EXPECT_EQ(sample.size(), 6368u);
    EXPECT_EQ(sample.rfind("_,_,08010103:1:23:1,08010104:1:21:0,", 0), 0u);
    EXPECT_NE(sample.find(";08010301:3:27:1,"), std::string::npos) << "row 3 is full";
    EXPECT_NE(sample.find(",08010314:3:1:1,08010315:3:2:1,"), std::string::npos);

    foundation::LogCapture log;
    auto screen = UITestVC::create();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    // seatView is held weakly and must be locked while the screen is alive.
    auto view = screen->seatView.lock();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->maxRow, 15);
    EXPECT_EQ(view->maxCol, 28);
    int free = 0;
    gfx::Rect freeSeat;
    for (auto& row : view->placeRows()) {
        for (auto& p : row) {
            if (p.state == ui::PlaceGrid::State::Free) {
                ++free;
                freeSeat = p.frame;
            }
        }
    }
    EXPECT_EQ(free, 4);
    // Even one pick is refused under this screen's limit, so the tap is logged and nothing is
    // selected.
    EXPECT_TRUE(ui::UserInput::tap(view, freeSeat.center()));
    EXPECT_TRUE(log.contains("超过最大订票数量"));
    EXPECT_TRUE(view->selectedSet.empty());
}

// Random seat-map strings of every shape: drawing and tapping never fail, and what a tap picks
// is exactly a free seat.
TEST(SeatMapFuzz, MalformedStringsDrawWhatTheyCan) {
    // A fixed seed makes every round repeatable.
    std::mt19937 random(20261214);
    // Separators are repeated so they are drawn more often than digits and letters.
    const std::string alphabet = ";;,,,:::::__0011-+ 9a";
    // One draw in three is a whole piece, which mixes well-formed, taken and overflowing seats
    // into the noise.
    const std::vector<std::string> pieces = {"a:1:2:0", "b:1:3:1",           "_", ":", ";",
                                             ",",       "x:-1:99999999999:0"};
    foundation::LogCapture log;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < length; ++i) {
            if (random() % 3 == 0)
                text += pieces[random() % pieces.size()];
            else
                text += alphabet[random() % alphabet.size()];
        }
        // Sizes start at -10 so negative frames are tried too.
        const double w = std::uniform_real_distribution<double>(-10, 400)(random);
        const double h = std::uniform_real_distribution<double>(-10, 700)(random);
        auto view = MovieSeatView::create({0, 0, w, h});
        // A limit from 0 to 4.
        view->maxSelected = static_cast<int>(random() % 5);
        std::size_t reported = 0;
        view->changeHandler = [&](const std::vector<std::shared_ptr<SeatObj>>& seats) {
            reported = seats.size();
        };
        view->assingData(text);
        for (auto& row : view->placeRows()) {
            for (auto& p : row) {
                const std::size_t before = view->selectedSet.size();
                ui::UserInput::tap(view, p.frame.center());
                const bool picked = view->selectedSet.size() == before + 1;
                // A tap picks exactly when the place is Free and the selection is below the limit.
                // A gap or taken place never changes the selection.
                ASSERT_EQ(picked, p.state == ui::PlaceGrid::State::Free &&
                                      static_cast<int>(before) < view->maxSelected)
                    << text;
                if (p.state != ui::PlaceGrid::State::Free) {
                    ASSERT_EQ(view->selectedSet.size(), before) << text;
                }
            }
        }
        // Every tenth round renders the map, so drawing malformed maps is exercised without
        // rendering all 2000.
        if (round % 10 == 0)
            ui::render::renderImage(*view);
        ASSERT_LE(static_cast<int>(view->selectedSet.size()), view->maxSelected);
        // The last report must match the final selection; with no pick, both stay 0.
        ASSERT_EQ(reported, view->selectedSet.size());
    }
}

}  // namespace
