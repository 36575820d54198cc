/*
 * Checks, for each of four screens, that pushing it from the storyboard onto the main stack shows
 * the navigation bar with the expected title and places the content below the bar. It then checks
 * that the bar's back button returns to the tab screen and hides the bar again. Each case stubs
 * the screen's request with an empty successful list and waits for that answer before reading the
 * bar.
 */
#include <gtest/gtest.h>

#include "order/MyOrderVC.h"
#include "order/WaitPayVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "tests/order/OrderFixture.h"
#include "ticket/MyTicketVC.h"
#include "ticket/eTicketVC.h"

namespace {

using nlohmann::json;

// Screens with no head of their own: the navigation bar carries their title and the way back.
struct BarScreenCase {
    const char* scene;
    // Stub-server method the screen calls on load; it is answered with status 0 and an empty data
    // array, so loading finishes without rows.
    const char* method;
    const char* title;
};

class BarScreensTest : public OrderTest, public ::testing::WithParamInterface<BarScreenCase> {};

TEST_P(BarScreensTest, TheBarShowsTheTitleAndItsBackButtonLeavesTheScreen) {
    const BarScreenCase& c = GetParam();
    server.answer(c.method, json{{"status", 0}, {"data", json::array()}});
    auto board = ui::Application::shared().storyboard();
    auto screen = board->instantiateViewControllerWithIdentifier(c.scene);
    ASSERT_TRUE(screen);
    mainNav()->pushViewController(screen, true);
    finishTransitions();
    // Waiting for the answer first means the title is read after the screen has finished its load.
    ASSERT_TRUE(waitForAnswer(c.method));

    ASSERT_TRUE(navigationBar()) << c.scene;
    EXPECT_EQ(navigationBarTitle(), c.title);
    // The screen's content starts below the bar.
    EXPECT_GE(screen->view()->convertRect(screen->view()->bounds(), nullptr).minY(), 64);
    ASSERT_TRUE(tapNavigationBack());
    finishTransitions();
    EXPECT_EQ(mainNav()->topViewController(), mainTab());
    // Back on the tabs, the bar is gone again.
    EXPECT_FALSE(navigationBar());
}

// The name generator uses the scene identifier, so each case is reported under its screen name;
// the identifiers must stay unique and be valid test-name characters.
INSTANTIATE_TEST_SUITE_P(Screens, BarScreensTest,
                         ::testing::Values(BarScreenCase{"MyTicketVC", "ticket0", "优惠券"},
                                           BarScreenCase{"MyOrderVC", "order_list", "全部订单"},
                                           BarScreenCase{"WaitPayVC", "order_list", "待付款"},
                                           BarScreenCase{"eTicketVC", "code_list", "电子票"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
