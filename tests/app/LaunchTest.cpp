/*
 * Launches the app through the harness and checks what launching sets up: WeChat registration, the
 * map manager and its network-state log lines, the overlay's style, the storyboard's navigation
 * and tab controllers, and the tab controller's location prompt. mapKeyAccepted probes whether the
 * map component takes def::kMapKey. Tests that need a started manager skip when it does not, and
 * the first test checks both outcomes.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "account/MeVC.h"
#include "app/AppDelegate.h"
#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "platform/services/location/LocationService.h"
#include "platform/services/map/Manager.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "tests/harness/AppHarness.h"

namespace {

using testsupport::AppTest;

// Whether the map component takes the compiled-in key (a probe manager, let go at once).
bool mapKeyAccepted() {
    // A throwaway manager tries the key. reset then lets it go so that it cannot be confused with
    // the manager launch starts.
    bool accepted = services::map::Manager::create()->start(def::kMapKey, {});
    services::map::Manager::reset();
    return accepted;
}

// Expands to a bare if statement, so it must stand as a whole statement at the top of a test body.
// GTEST_SKIP returns from that body.
#define SKIP_UNLESS_MAP_KEY_ACCEPTED() \
    if (!mapKeyAccepted())             \
    GTEST_SKIP() << "the map stand-in refuses the compiled-in key \"" << def::kMapKey << "\""

TEST_F(AppTest, LaunchRegistersWeChatStartsTheMapAndStylesTheOverlay) {
    // Probed before launch, so the probe's reset cannot drop the manager that launch holds.
    bool keyAccepted = mapKeyAccepted();
    ASSERT_FALSE(services::wechat::Api::isRegistered());
    launch();

    EXPECT_TRUE(services::wechat::Api::isRegistered());
    EXPECT_EQ(services::wechat::Api::appId(), def::kWeChatAppId);
    EXPECT_EQ(services::wechat::Api::description(), "Dovrel");

    auto manager = services::map::Manager::lastStarted();
    if (keyAccepted) {
        ASSERT_NE(manager, nullptr) << "the map manager is held after launch";
        EXPECT_EQ(manager->key(), def::kMapKey);
        EXPECT_EQ(manager->delegate(),
                  std::dynamic_pointer_cast<services::map::GeneralDelegate>(appDelegate()));
        EXPECT_FALSE(log().contains("map manager failed to start"));
    } else {
        // A refused start is one log line, and launch goes on.
        EXPECT_EQ(manager, nullptr);
        // A refused start must log exactly one failure line, not one per attempt.
        EXPECT_EQ(std::count(log().lines().begin(), log().lines().end(),
                             std::string("map manager failed to start")),
                  1);
    }

    // The overlay is black at 0.8 alpha with white text and carries no success or info images.
    EXPECT_EQ(overlay().backgroundColor(), gfx::Color::rgba(0, 0, 0, 0.8));
    EXPECT_EQ(overlay().foregroundColor(), gfx::Color::whiteColor());
    EXPECT_EQ(overlay().successImage(), nullptr);
    EXPECT_EQ(overlay().infoImage(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(ui::Application::shared().state(), ui::Application::State::Active);
}

TEST_F(AppTest, MapNetworkStateArrivesFromTheLoopAfterLaunch) {
    SKIP_UNLESS_MAP_KEY_ACCEPTED();
    // The delegate is launched directly so that the check before settle sees the log before the
    // loop has run. The success line appears only after settle.
    auto delegate = AppDelegate::create();
    ASSERT_TRUE(ui::Application::shared().launch(delegate, nullptr));
    ASSERT_NE(services::map::Manager::lastStarted(), nullptr);
    EXPECT_FALSE(log().contains("联网成功"));
    settle();
    EXPECT_TRUE(log().contains("联网成功"));
}

TEST_F(AppTest, LaunchHoldsOneMapManagerAndReplacesItOnTheNextLaunch) {
    SKIP_UNLESS_MAP_KEY_ACCEPTED();
    launch();
    std::weak_ptr<services::map::Manager> first = services::map::Manager::lastStarted();
    ASSERT_FALSE(first.expired());
    // A second launch call replaces the held manager, and the weak pointer expiring shows the
    // first was released.
    appDelegate()->didFinishLaunchingWithOptions(ui::Application::shared(), {});
    EXPECT_TRUE(first.expired()) << "the earlier manager is let go";
    EXPECT_NE(services::map::Manager::lastStarted(), nullptr);
}

TEST_F(AppTest, MapNetworkStateIsLogged) {
    struct Case {
        int code;
        const char* line;
    };
    // Code 0 logs 联网成功. Any other code logs a line that contains networkStateReported and ends in
    // the code, for example "3" or "-1".
    for (const Case& c : {Case{0, "联网成功"}, Case{3, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.code);
        auto delegate = AppDelegate::create();
        // The capture collects only lines written after it is created, so each call must add
        // exactly one.
        foundation::LogCapture capture;
        delegate->networkStateReported(c.code);
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string& line = capture.lines().front();
        if (c.line) {
            EXPECT_EQ(line, c.line);
        } else {
            std::string code = std::to_string(c.code);
            EXPECT_NE(line, "联网成功");
            EXPECT_NE(line.find("networkStateReported"), std::string::npos) << line;
            ASSERT_GE(line.size(), code.size());
            EXPECT_EQ(line.substr(line.size() - code.size()), code) << line;
        }
    }
}

TEST_F(AppTest, MapStateReportedAfterLaunchReachesTheLog) {
    SKIP_UNLESS_MAP_KEY_ACCEPTED();
    // A state set before launch is reported only once the loop settles, as "networkStateReported
    // 3".
    services::map::Manager::setNetworkState(3);
    launch();
    settle();
    EXPECT_FALSE(log().contains("联网成功"));
    EXPECT_TRUE(log().contains("networkStateReported 3"));
}

TEST_F(AppTest, StoryboardBuildsTheRootControllersAndThreeTabs) {
    launch();
    auto nav = mainNav();
    auto tabs = mainTab();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(window()->rootViewController(), nav);
    ASSERT_FALSE(nav->viewControllers().empty());
    EXPECT_EQ(nav->viewControllers().front(), tabs);
    EXPECT_EQ(appDelegate()->window(), window());

    std::vector<std::string> titles;
    // Titles are read in tab-bar order: 首页, 发现, 我的, with tab 0 selected first.
    for (auto& button : tabs->tabBar()->buttons())
        titles.push_back(button->currentTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"首页", "发现", "我的"}));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(visibleController(), tabs->viewControllers()[0]);

    // Tab 2 holds a MeVC.
    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<MeVC>(tabs->selectedViewController()), nullptr);
}

TEST_F(AppTest, TabControllerSetUp) {
    launch();
    auto tabs = mainTab();
    ASSERT_NE(tabs, nullptr);
    // The tint is rgb(36, 188, 255) in 0-to-1 form with alpha 1.
    EXPECT_EQ(tabs->tabBar()->tintColor(), gfx::Color::rgba(36 / 255.0, 188 / 255.0, 1.0, 1.0));

    ASSERT_NE(tabs->locManager, nullptr);
    // Always-permission is requested and updates are started and stopped at once, with no
    // delegate, which leaves one location prompt.
    EXPECT_TRUE(tabs->locManager->alwaysRequested());
    EXPECT_FALSE(tabs->locManager->isUpdating()) << "started and stopped at once";
    EXPECT_EQ(tabs->locManager->delegate(), nullptr);
    EXPECT_EQ(services::location::LocationService::shared().promptCount(), 1);

    EXPECT_TRUE(tabs->navigationController()->isNavigationBarHidden());
    EXPECT_FALSE(tabs->automaticallyAdjustsScrollViewInsets());
}

TEST_F(AppTest, SharedStateRefersToTheRootControllersWeakly) {
    launch();
    std::weak_ptr<MainTabVC> tabs = mainTab();
    std::weak_ptr<MainNavVC> nav = mainNav();
    ASSERT_FALSE(tabs.expired());
    ASSERT_FALSE(nav.expired());
    // After the window and the application are dropped, the shared object's references expire,
    // which shows it held them only weakly.
    appDelegate()->setWindow(nullptr);
    ui::Application::resetShared();
    EXPECT_TRUE(getComObj()->mainTabVC.expired());
    EXPECT_TRUE(getComObj()->mainNavVC.expired());
}

}  // namespace
