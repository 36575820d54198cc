/*
 * Checks that DragRefreshTableView gets its refresh control once it is placed in a superview and
 * keeps exactly one through later moves. A pull runs handleDataLoad once and ends refreshing
 * before returning. The main run loop uses a manual clock, so nothing advances on its own.
 */
#include <gtest/gtest.h>

#include "common/DragRefreshTableView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {

class DragRefreshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the manual clock, timed work waits for an explicit advance; TearDown resets the
        // loop so no later test inherits it.
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
    std::shared_ptr<DragRefreshTableView> table = DragRefreshTableView::create({0, 0, 375, 600});
};

}  // namespace

TEST_F(DragRefreshTest, PlacedTableGetsOneRefreshControl) {
    // No control exists before placement.
    EXPECT_EQ(table->refreshControl(), nullptr);
    root->addSubview(table);
    auto control = table->refreshControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->actionCount(ui::ControlEvent::ValueChanged), 1u);
    // Moving again keeps the one control, so a pull still loads once.
    ui::View::create()->addSubview(table);
    EXPECT_EQ(table->refreshControl(), control);
    int controls = 0;
    for (auto& v : table->subviews())
        controls += std::dynamic_pointer_cast<ui::RefreshControl>(v) != nullptr;
    EXPECT_EQ(controls, 1);
}

TEST_F(DragRefreshTest, PullCallsTheBlockOnceAndStopsAtOnce) {
    root->addSubview(table);
    int loads = 0;
    table->handleDataLoad = [&] { ++loads; };
    // The spinner has already stopped when this call returns, with no clock advance.
    table->simulatePullToRefresh();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(table->refreshControl()->isRefreshing());
}

TEST_F(DragRefreshTest, PullWithoutBlockOnlyEndsTheSpinner) {
    root->addSubview(table);
    table->simulatePullToRefresh();
    EXPECT_FALSE(table->refreshControl()->isRefreshing());
}
