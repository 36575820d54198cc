/*
 * Tests a table view that asks its data source only for the rows that fall inside the visible part
 * of its content, places each cell as a subview at its row rectangle, and reuses cells that scroll
 * out for rows that scroll in. ListSource acts as both data source and delegate: it gives row
 * counts per section, row and header heights, and records every index path asked for and every
 * selection. It dequeues in one of two ways. With an index path it always gets a cell from the
 * prototype registered in SetUp; without one it may get none and then builds a cell itself. The
 * table is 440 high, exactly ten 44-point rows, so most expected values are multiples of 44.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

namespace {

// A list of rows in sections, recording what the table asks.
class ListSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // One entry per section, giving that section's row count; the default is one section of 100
    // rows.
    std::vector<int> rows{100};
    std::map<IndexPath, double> heights;  // rows not listed are 44 high
    // Sections beyond this list have no header, i.e. height 0.
    std::vector<double> headerHeights;
    bool prototypeStyle = true;
    // Counts cells built by either path, since the prototype factory in SetUp adds to it too.
    int cellsMade = 0;
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    // Runs inside each cell request, which lets a test act while the table is in the middle of a
    // pass.
    std::function<void(TableView&, const IndexPath&)> onCell;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return rows[section]; }
    double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        auto it = heights.find(ip);
        return it == heights.end() ? 44 : it->second;
    }
    double heightForHeaderInSection(TableView&, int section) override {
        return section < static_cast<int>(headerHeights.size()) ? headerHeights[section] : 0;
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                         const IndexPath& ip) override {
        asked.push_back(ip);
        std::shared_ptr<TableViewCell> cell;
        // Dequeuing with an index path falls back to the registered prototype, so the result is
        // never null here.
        if (prototypeStyle) {
            cell = table.dequeueReusableCellWithIdentifier("row", ip);
        } else {
            // Without an index path, the table returns null until a cell with this identifier is
            // free, and the source then builds one.
            cell = table.dequeueReusableCellWithIdentifier("row");
            if (!cell) {
                cell = TableViewCell::create("row");
                ++cellsMade;
            }
        }
        // The tag encodes the position, e.g. (1,2) becomes 1002; in section 0 it is just the row.
        cell->setTag(ip.section * 1000 + ip.row);
        if (onCell)
            onCell(table, ip);
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        selected.push_back(ip);
    }
};

class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        table = TableView::create({0, 0, 320, 440});  // ten rows of 44
        table->registerPrototype("row", [this] {
            ++source->cellsMade;
            return TableViewCell::create();
        });
        table->setDataSource(source);
        table->setDelegate(source);
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    // Drops the section, so it is only meaningful for single-section lists.
    std::vector<int> askedRows() const {
        std::vector<int> rows;
        for (auto& ip : source->asked)
            rows.push_back(ip.row);
        return rows;
    }
    // Half-open range: range(5, 15) is 5..14.
    static std::vector<int> range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i)
            v.push_back(i);
        return v;
    }

    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, AsksOnlyForVisibleRowsThenForNewlyVisibleOnes) {
    table->reloadData();
    // 440 / 44 = 10, so exactly rows 0..9 are asked, and 100 rows make 4400 of content.
    EXPECT_EQ(askedRows(), range(0, 10));
    EXPECT_EQ(table->contentSize().height, 100 * 44);

    source->asked.clear();
    // Moving by 88 takes rows 0 and 1 out and brings 10 and 11 in, reusing the two freed cells.
    table->setContentOffset({0, 88});
    EXPECT_EQ(askedRows(), (std::vector<int>{10, 11}));
    // The two rows that left were handed out again: no new cells.
    EXPECT_EQ(source->cellsMade, 10);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(table->visibleCells().size(), 10u);

    source->asked.clear();
    // The visible span 100..540 cuts into row 2 (88..132) and row 12 (528..572), so 11 cells are
    // shown.
    table->setContentOffset({0, 100});  // row 2 partly off, row 12 partly in
    EXPECT_EQ(askedRows(), (std::vector<int>{12}));
    EXPECT_EQ(table->visibleCells().size(), 11u);
}

TEST_F(TableViewTest, CellsAreSubviewsAtTheirRowRectangles) {
    source->heights[{0, 1}] = 100;
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->superview(), table);
    // Row 1 is 100 high, so row 2 starts at 44 + 100 = 144.
    EXPECT_EQ(cell->frame(), gfx::Rect(0, 144, 320, 44));
    EXPECT_EQ(cell->tag(), 2);
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, VaryingHeightsAndSectionHeaders) {
    source->rows = {2, 3};
    source->headerHeights = {30, 50};
    source->heights[{0, 0}] = 200;
    source->heights[{0, 1}] = 200;
    table->reloadData();
    // 30 header, rows 0..1 at 30 and 230; header 1 at 430: row (1,0) starts at 480, off screen.
    EXPECT_EQ(table->rectForHeaderInSection(1), gfx::Rect(0, 430, 320, 50));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), gfx::Rect(0, 480, 320, 44));
    // Only section 0's rows are asked, because the first row of section 1 starts at 480, below the
    // 440 shown.
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}}));

    source->asked.clear();
    table->setContentOffset({0, 100});
    // The span 100..540 brings in rows (1,0) at 480 and (1,1) at 524; (1,2) starts at 568 and
    // stays out.
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{1, 0}, {1, 1}}));
    // 30 + 400 + 50 + 132 = 612.
    EXPECT_EQ(table->contentSize().height, 30 + 400 + 50 + 3 * 44);
}

TEST_F(TableViewTest, ZeroHeightRowsAndEmptySectionsAreNeverAsked) {
    source->rows = {0, 3, 0, 2};
    source->heights[{1, 1}] = 0;
    table->reloadData();
    // Row (1,1) has height 0 and sections 0 and 2 have no rows, so none of these is ever asked
    // for.
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{1, 0}, {1, 2}, {3, 0}, {3, 1}}));
}

TEST_F(TableViewTest, CountsAreThoseOfTheLastReload) {
    source->rows = {20};
    table->reloadData();
    source->rows = {3};  // the screen emptied its list without reloading
    source->asked.clear();
    // At 440 the rows from 10 to 19 are shown, using the 20 counted at the last reload rather than
    // the source's current 3.
    table->setContentOffset({0, 440});
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    EXPECT_EQ(askedRows(), range(10, 20));

    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // After the reload only three rows exist, so only three cells are shown.
    EXPECT_EQ(table->visibleCells().size(), 3u);
}

TEST_F(TableViewTest, AnOffsetPastShrunkContentMovesBackToItsEnd) {
    struct Case {
        const char* name;
        int rowsAfter;
        double bottomInset;
        double offsetAfter;
        std::vector<int> rowsShown;
    };
    // Each case reloads a list scrolled to 440 with a new count; the largest offset is rows * 44 +
    // bottom inset - 440, and never below 0. For 15 rows that is 220, so rows 5..14 are shown;
    // with a 50 inset it is 270, and the first row shown is 270 / 44 = 6; with 25 rows the largest
    // offset is 660, so 440 stands.
    const Case cases[] = {
        {"fewer rows than a screen: the top", 3, 0, 0, range(0, 3)},
        {"no rows: the top", 0, 0, 0, {}},
        {"still longer than a screen: its last screen", 15, 0, 15 * 44 - 440, range(5, 15)},
        {"with a bottom inset: the end above it", 15, 50, 15 * 44 + 50 - 440, range(6, 15)},
        {"still reaching the offset: unmoved", 25, 0, 440, range(10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inset and the 40 rows are set again each round, so every case starts from the same
        // scrolled state.
        table->setContentInset({0, 0, c.bottomInset, 0});
        source->rows = {40};
        table->reloadData();
        table->setContentOffset({0, 440});
        source->rows = {c.rowsAfter};
        table->reloadData();
        EXPECT_EQ(table->contentOffset().y, c.offsetAfter);
        std::vector<int> shown;
        for (const auto& path : table->indexPathsForVisibleRows())
            shown.push_back(path.row);
        EXPECT_EQ(shown, c.rowsShown);
    }
}

TEST_F(TableViewTest, NibStyleDequeueGivesNoneUntilACellOfThatIdentifierIsFree) {
    source->prototypeStyle = false;
    // Before the first reload no cell exists to hand out.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row"), nullptr);
    table->reloadData();
    EXPECT_EQ(source->cellsMade, 10);
    // Right after the reload all ten cells are on screen, so none is free.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row"), nullptr);

    table->setContentOffset({0, 44 * 30});  // every cell left and came back for rows 30..39
    EXPECT_EQ(source->cellsMade, 10);

    table->setContentOffset({0, 44 * 31});
    // Offset 1364 shows rows 31..40; the cell freed by row 30 is taken again for row 40 in the
    // same pass.
    EXPECT_EQ(table->reuseQueueSize("row"), 0u);  // row 30's cell went to row 40
    // An identifier that was never used has no queue and gives nothing.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("other"), nullptr);
}

TEST_F(TableViewTest, PrototypeStyleDequeueAlwaysGivesACell) {
    table->reloadData();
    EXPECT_EQ(source->cellsMade, 10);
    // Even with every cell on screen, the prototype builds an 11th cell rather than returning
    // none.
    auto extra = table->dequeueReusableCellWithIdentifier("row", {0, 0});
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(source->cellsMade, 11);
    EXPECT_EQ(extra->reuseIdentifier(), "row");

    // Without a registered prototype: a plain cell, and one log line.
    foundation::LogCapture log;
    // An unregistered prototype still gives a plain cell carrying the asked identifier, and logs
    // one line.
    auto plain = table->dequeueReusableCellWithIdentifier("missing", {0, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->reuseIdentifier(), "missing");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TableViewTest, ReloadReturnsVisibleCellsToTheQueueAndAsksAgain) {
    table->reloadData();
    auto before = table->cellForRowAtIndexPath({0, 3});
    source->asked.clear();
    table->reloadData();
    // The reload asks for every visible row again but takes the cells back from the queue, so none
    // is built.
    EXPECT_EQ(askedRows(), range(0, 10));
    EXPECT_EQ(source->cellsMade, 10);
    EXPECT_EQ(before->superview(), table);  // handed out again to some visible row
}

TEST_F(TableViewTest, ReusedCellsArePreparedAndLoseTheirSelection) {
    table->reloadData();
    ASSERT_TRUE(table->simulateTapOnRow({0, 0}));
    auto cell = table->cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(cell->isSelected());
    // At offset 44, row 0's cell leaves, loses its selection when prepared for reuse, and is
    // handed to row 10.
    table->setContentOffset({0, 44});
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), cell);
}

TEST_F(TableViewTest, StaticCellsWithoutIdentifierAreNotQueued) {
    auto fixed = TableViewCell::create();
    source->onCell = nullptr;
    struct Fixed : ui::TableViewDataSource {
        std::shared_ptr<TableViewCell> cell;
        int numberOfRowsInSection(TableView&, int) override { return 1; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&,
                                                             const IndexPath&) override {
            return cell;
        }
    };
    // This source returns the same cell for its single row every time.
    auto fixedSource = std::make_shared<Fixed>();
    fixedSource->cell = fixed;
    table->setDataSource(fixedSource);
    table->reloadData();
    EXPECT_EQ(fixed->superview(), table);
    table->reloadData();
    // A cell with an empty identifier is not put in a queue, so the second reload hands back the
    // same fixed cell.
    EXPECT_EQ(table->reuseQueueSize(""), 0u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), fixed);
}

TEST_F(TableViewTest, LoadsAtFirstLayoutWhenNeverReloaded) {
    EXPECT_FALSE(table->hasLoadedData());
    // A table that was never reloaded loads its data at its first layout.
    table->layoutIfNeeded();
    EXPECT_TRUE(table->hasLoadedData());
    EXPECT_EQ(askedRows(), range(0, 10));
}

TEST_F(TableViewTest, DataSourceIsHeldWeakly) {
    std::weak_ptr<ListSource> weak = source;
    // The table holds its source weakly; once the source is released, a reload finds no sections
    // and taps are refused.
    source.reset();
    EXPECT_TRUE(weak.expired());
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_FALSE(table->simulateTapOnRow({0, 0}));
}

// The paged lists ask for their next page when their loading row is produced.
TEST_F(TableViewTest, LoadingRowIsAskedForEachTimeItComesIntoView) {
    source->rows = {21};  // 20 records and the loading row
    int loadingAsks = 0;
    source->onCell = [&](TableView&, const IndexPath& ip) {
        if (ip.row == 20)
            ++loadingAsks;
    };
    table->reloadData();
    EXPECT_EQ(loadingAsks, 0);
    // Offset 484 shows 484..924, which brings row 20 (880..924) into view and asks for it once.
    table->setContentOffset({0, 21 * 44 - 440});
    EXPECT_EQ(loadingAsks, 1);
    // At 474 row 20 is still shown, so its cell is kept and not asked for again.
    table->setContentOffset({0, 21 * 44 - 450});  // still on the screen: not asked again
    EXPECT_EQ(loadingAsks, 1);
    table->setContentOffset({0, 0});
    // Scrolling to the top takes row 20 out, so coming back asks for it a second time.
    table->setContentOffset({0, 21 * 44 - 440});
    EXPECT_EQ(loadingAsks, 2);
}

TEST_F(TableViewTest, ReloadFromInsideACellRequestFinishesTheCurrentPassFirst) {
    source->rows = {3};
    bool reloaded = false;
    source->onCell = [&](TableView& t, const IndexPath& ip) {
        // The reload requested while row 2 is being asked for runs after the current pass, and
        // then all five new rows have cells.
        if (ip.row == 2 && !reloaded) {
            reloaded = true;
            source->rows = {5};
            t.reloadData();
        }
    };
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(table->visibleCells().size(), 5u);
    for (int r = 0; r < 5; ++r)
        EXPECT_NE(table->cellForRowAtIndexPath({0, r}), nullptr);
}

TEST_F(TableViewTest, SettingTheOffsetFromDidScrollLaysOutTheFinalRows) {
    // A screen that keeps the table from moving past its bottom, as the detail screen does.
    struct Limit : ListSource {
        void didScroll(ui::ScrollView& scroll) override {
            // For 12 rows the largest offset is 528 - 440 = 88.
            double max = scroll.contentSize().height - scroll.frame().height();
            if (scroll.contentOffset().y > max)
                scroll.setContentOffset({0, max});
        }
    };
    auto limit = std::make_shared<Limit>();
    limit->rows = {12};
    table->setDataSource(limit);
    table->setDelegate(limit);
    table->reloadData();
    // The 300 is cut to 88 inside didScroll, and the rows are laid out at 88: rows 2..11 are shown
    // and row 1 (44..88) is not.
    table->setContentOffset({0, 300});
    EXPECT_EQ(table->contentOffset().y, 12 * 44 - 440);
    EXPECT_NE(table->cellForRowAtIndexPath({0, 11}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), nullptr);
}

TEST_F(TableViewTest, TapSelectsTellsTheDelegateAndScrollsAnOffScreenRowIntoView) {
    table->reloadData();
    // Row 50 lies at 2200..2244, far off screen; the tap scrolls it into view, so its cell exists
    // afterwards.
    EXPECT_TRUE(table->simulateTapOnRow({0, 50}));
    EXPECT_EQ(source->selected, (std::vector<IndexPath>{{0, 50}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 50}));
    auto cell = table->cellForRowAtIndexPath({0, 50});
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isSelected());

    table->deselectRowAtIndexPath({0, 50}, true);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableViewTest, TapIsRefusedOutsideTheRowsOrWithSelectionOff) {
    source->rows = {3};
    table->reloadData();
    // Row 3 of a three-row section and a second section that does not exist are both refused; with
    // selection off, even a valid row is refused.
    EXPECT_FALSE(table->simulateTapOnRow({0, 3}));
    EXPECT_FALSE(table->simulateTapOnRow({1, 0}));
    table->setAllowsSelection(false);
    EXPECT_FALSE(table->simulateTapOnRow({0, 1}));
    EXPECT_TRUE(source->selected.empty());
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    table->reloadData();
    struct Case {
        TableView::ScrollPosition position;
        int row;
        double offset;
    };
    // Row 20 spans 880..924. Top puts it at 880; Middle puts its centre 902 at the middle of 440,
    // giving 682; Bottom puts its end at the bottom, giving 484. Row 99 at the top is cut to the
    // largest offset, 4400 - 440 = 3960, and row 0 at the bottom is cut to 0.
    for (auto c : std::vector<Case>{{TableView::ScrollPosition::Top, 20, 880},
                                    {TableView::ScrollPosition::Middle, 20, 880 + 22 - 220},
                                    {TableView::ScrollPosition::Bottom, 20, 880 + 44 - 440},
                                    {TableView::ScrollPosition::Top, 99, 100 * 44 - 440},
                                    {TableView::ScrollPosition::Bottom, 0, 0}}) {
        table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset) << "row " << c.row;
        EXPECT_NE(table->cellForRowAtIndexPath({0, c.row}), nullptr);
    }
}

TEST_F(TableViewTest, ARowIsBroughtIntoViewAboveABarLaidOverTheTable) {
    // A bar 50 high over the table's lower edge, and 10 rows: the last two lie under it.
    source->rows = {10};
    // The 50 bottom inset leaves 390 shown above the bar, and with 440 of content the largest
    // offset is 440 + 50 - 440 = 50.
    table->setContentInset({0, 0, 50, 0});
    table->reloadData();
    struct Case {
        const char* name;
        TableView::ScrollPosition position;
        int row;
        double offset;
    };
    // Row 9 ends at 440, and it clears the bar at offset 440 - 390 = 50. Row 0 at 0..44 lies above
    // the shown part at offset 50, so the tap moves back to 0. Row 5's centre at 242, less half of
    // 390, gives 47.
    const Case cases[] = {
        {"a tapped row under the bar", TableView::ScrollPosition::None, 9, 50},
        {"the last row at the bottom", TableView::ScrollPosition::Bottom, 9, 50},
        {"the first row back at the top", TableView::ScrollPosition::None, 0, 0},
        {"a row in the middle of the part shown", TableView::ScrollPosition::Middle, 5,
         5 * 44 + 22 - 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.position == TableView::ScrollPosition::None)
            ASSERT_TRUE(table->simulateTapOnRow({0, c.row}));
        else
            table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
        const gfx::Rect row = table->rectForRowAtIndexPath({0, c.row});
        EXPECT_LE(row.maxY(), table->contentOffset().y + 440 - 50) << "the row ends under the bar";
    }
    EXPECT_EQ(table->maximumContentOffset().y, 50) << "the last row scrolls fully above the bar";
}

TEST_F(TableViewTest, CellTextLabelAndAccessory) {
    auto cell = TableViewCell::create("cell", {0, 0, 320, 44});
    auto label = cell->textLabel();
    // The label is made once and the same one is returned on every call; it lives inside the
    // content view.
    EXPECT_EQ(cell->textLabel(), label);
    EXPECT_TRUE(label->isDescendantOfView(*cell->contentView()));
    cell->setFrame({0, 0, 375, 60});
    // The content view follows the cell's frame.
    EXPECT_EQ(cell->contentView()->frame(), gfx::Rect(0, 0, 375, 60));
    EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::None);
}

}  // namespace
