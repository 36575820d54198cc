/*
 * Tests a pull-to-refresh control added to a table view: where it sits above the content, when a
 * pull sends ValueChanged to its target, and how the table's offset and top inset are held while
 * refreshing and then returned. Screen counts the actions it receives and by default ends
 * refreshing inside its own action. This lets tests check both a refresh that ends at once and one
 * that is held open. Every test runs on a manual-clock main loop that is reset in SetUp and
 * TearDown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"

using ui::RefreshControl;
using ui::TableView;

namespace {

// A table that adds a refresh control and ends refreshing at once, as the shared refresh table
// of the screens does.
class Screen : public std::enable_shared_from_this<Screen> {
  public:
    int refreshes = 0;
    bool endAtOnce = true;
    // Because the action ends refreshing before it returns, the control has already finished by
    // the time simulatePullToRefresh returns.
    void onRefresh(RefreshControl& control) {
        ++refreshes;
        if (endAtOnce)
            control.endRefreshing();
    }
};

class RefreshControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        table->setContentSize({320, 2000});
        // The target and action are set before the control joins the table, so the first pull
        // already reaches Screen.
        control->addTarget(screen, &Screen::onRefresh, ui::ControlEvent::ValueChanged);
        table->addSubview(control);
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    std::shared_ptr<TableView> table = TableView::create({0, 0, 320, 440});
    std::shared_ptr<RefreshControl> control = RefreshControl::create();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(RefreshControlTest, APullRunsTheActionOnceAndTheContentReturns) {
    // The control sits just above the content: its frame starts kHeight above y 0 and is as wide
    // as the 320-point table.
    EXPECT_EQ(control->frame(),
              gfx::Rect(0, -RefreshControl::kHeight, 320, RefreshControl::kHeight));
    EXPECT_EQ(table->refreshControl(), control);
    table->simulatePullToRefresh();
    EXPECT_EQ(screen->refreshes, 1);
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(RefreshControlTest, AShortPullOrADragDownTheListDoesNotRefresh) {
    // A pull one point short of kTriggerDistance sends nothing, and the downward drag only scrolls
    // to 300 inside the 2000-high content.
    table->simulateDrag({0, -(RefreshControl::kTriggerDistance - 1)});
    table->simulateDrag({0, 300});
    EXPECT_EQ(screen->refreshes, 0);
    EXPECT_EQ(table->contentOffset().y, 300);
}

TEST_F(RefreshControlTest, WhileRefreshingTheContentIsHeldAndAnotherPullSendsNothing) {
    screen->endAtOnce = false;
    table->simulatePullToRefresh();
    EXPECT_TRUE(control->isRefreshing());
    // While refreshing, the content is held lowered by kHeight, and a second pull sends no further
    // action.
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);
    table->simulatePullToRefresh();
    EXPECT_EQ(screen->refreshes, 1);

    control->endRefreshing();
    EXPECT_FALSE(control->isRefreshing());
    // The content returns to offset 0 only after the loop is advanced, not on the endRefreshing
    // call itself.
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshControlTest, ADisabledOrRemovedControlDoesNotRefresh) {
    control->setEnabled(false);
    table->simulatePullToRefresh();
    control->setEnabled(true);
    // Removing the control from its table also clears the table's refreshControl, so the second
    // pull finds no control.
    control->removeFromSuperview();
    table->simulatePullToRefresh();
    EXPECT_EQ(screen->refreshes, 0);
    EXPECT_EQ(table->refreshControl(), nullptr);
}

TEST_F(RefreshControlTest, PullWithoutAControlOnlyScrolls) {
    control->removeFromSuperview();
    // With no control, the pull springs back to the top and nothing stays held.
    table->simulatePullToRefresh();
    EXPECT_EQ(table->contentOffset().y, 0);
}

}  // namespace
