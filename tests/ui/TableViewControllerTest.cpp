/*
 * Tests a static table view controller: a subclass supplies its sections and cells in viewDidLoad,
 * the table lays them out at the cells' own heights and the header heights, and row taps come back
 * to the controller as selections. Settings tags the two rows of the first section 1 and 2 and the
 * single row of the second section -1, so a tap is identified by the tag it records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/StaticTableViewController.h"

using ui::IndexPath;
using ui::StaticTableViewController;
using ui::TableViewCell;

namespace {

// A settings-like screen of static rows, told apart by their tags.
class Settings : public StaticTableViewController {
  public:
    static std::shared_ptr<Settings> create() { return std::shared_ptr<Settings>(new Settings()); }
    std::vector<int> tapped;
    void viewDidLoad() override {
        StaticTableViewController::viewDidLoad();
        std::vector<StaticSection> sections(2);
        for (int tag : {1, 2}) {
            auto cell = TableViewCell::create({}, {0, 0, 375, 50});
            cell->setTag(tag);
            sections[0].cells.push_back(cell);
        }
        sections[1].headerHeight = 20;
        auto logout = TableViewCell::create({}, {0, 0, 375, 60});
        logout->setTag(-1);
        sections[1].cells.push_back(logout);
        setStaticSections(sections);
    }
    void didSelectRowAtIndexPath(ui::TableView& table, const IndexPath& ip) override {
        tapped.push_back(table.cellForRowAtIndexPath(ip)->tag());
    }
};

class TableViewControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }
};

TEST_F(TableViewControllerTest, StaticRowsAreShownAtTheirCellHeightsAndTapsReachTheScreen) {
    auto screen = Settings::create();
    auto table = screen->tableView();
    ASSERT_NE(table, nullptr);
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 2);
    // Two 50-high rows and a 20-high header put row (1,0) at y 50 + 50 + 20 = 120, with the logout
    // cell's own height of 60.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), gfx::Rect(0, 120, 375, 60));
    EXPECT_TRUE(table->simulateTapOnRow({1, 0}));
    EXPECT_TRUE(table->simulateTapOnRow({0, 1}));
    // Taps are recorded in the order made: (1,0) gives -1 and (0,1) gives 2.
    EXPECT_EQ(screen->tapped, (std::vector<int>{-1, 2}));
}

TEST_F(TableViewControllerTest, SelectionIsClearedWhenTheScreenWillAppear) {
    auto screen = Settings::create();
    auto table = screen->tableView();
    table->layoutIfNeeded();
    table->simulateTapOnRow({0, 0});
    // Starting the appearance clears the selection left by the earlier tap.
    screen->beginAppearanceTransition(true, false);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableViewControllerTest, TheTableDoesNotKeepItsScreenAlive) {
    auto screen = Settings::create();
    auto table = screen->tableView();
    std::weak_ptr<Settings> weak = screen;
    // The table does not own its screen; once the screen is gone, a reload finds no sections.
    screen.reset();
    EXPECT_TRUE(weak.expired());
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
}

}  // namespace
