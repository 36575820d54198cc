/*
 * Tests a storyboard that builds view controllers from named scene factories and runs named segues
 * registered per source class; it also tests the shared nib registry. SetUp registers four scenes,
 * makes Root the initial scene and registers three segues, one of which leads to a scene that was
 * never registered. RecordingController appends lines such as "H prepare detail" and "D load" to
 * the shared log, so tests can check the order of preparation and loading. Controllers built by
 * the storyboard return it from storyboard(), and performSegueWithIdentifier uses that to find the
 * segue for their class name.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/ui/ControllerTestSupport.h"

using Kind = ui::StoryboardSegue::Kind;

namespace {

class StoryboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        // Each call builds a fresh controller; the letter prefixes its log lines, and the last
        // argument is the class name that segues are matched against.
        board->registerScene("Home",
                             [this] { return RecordingController::create("H", log, "Home"); });
        board->registerScene("Detail",
                             [this] { return RecordingController::create("D", log, "Detail"); });
        board->registerScene("Login", [this] {
            return ui::NavigationController::create(RecordingController::create("L", log, "Login"));
        });
        // Root builds Home through the storyboard itself, so Home has the storyboard set as well
        // as the navigation controller.
        board->registerScene("Root", [this] {
            auto nav = ui::NavigationController::create(
                board->instantiateViewControllerWithIdentifier("Home"));
            return nav;
        });
        board->setInitialScene("Root");
        board->registerSegue("Home", "detail", "Detail", Kind::Push);
        board->registerSegue("Home", "login", "Login", Kind::Present);
        // The "Missing" scene is never registered, which makes this segue fail when performed.
        board->registerSegue("Detail", "nowhere", "Missing", Kind::Push);
    }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ui::Storyboard> board = ui::Storyboard::create("Main");
};

TEST_F(StoryboardTest, ScenesRememberTheirStoryboard) {
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(
        board->instantiateInitialViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->storyboard(), board);
    EXPECT_EQ(root->topViewController()->storyboard(), board);
    EXPECT_EQ(root->topViewController()->className(), "Home");
}

TEST_F(StoryboardTest, PushTransitionPreparesThenPushesOnTheNavigationController) {
    auto nav = std::static_pointer_cast<ui::NavigationController>(
        board->instantiateInitialViewController());
    auto window = ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto home = std::static_pointer_cast<RecordingController>(nav->topViewController());
    // The sender is checked by pointer identity against what prepare received.
    auto sender = std::make_shared<int>(42);
    home->performSegueWithIdentifier("detail", sender);

    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(home->lastDestination, nav->topViewController());
    EXPECT_EQ(home->lastSender, sender);
    EXPECT_EQ(nav->topViewController()->className(), "Detail");
    // prepared before the destination loaded or appeared
    auto at = std::find(log->begin(), log->end(), "H prepare detail");
    ASSERT_NE(at, log->end());
    EXPECT_EQ(*(at + 1), "D load");
}

TEST_F(StoryboardTest, PresentTransitionPresentsTheDestination) {
    auto home = board->instantiateViewControllerWithIdentifier("Home");
    // A Present segue needs no navigation controller: the destination is presented from Home
    // itself.
    home->performSegueWithIdentifier("login", nullptr);
    auto presented =
        std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController()->className(), "Login");
}

TEST_F(StoryboardTest, TransitionsBelongToTheSourceClass) {
    auto nav = std::static_pointer_cast<ui::NavigationController>(
        board->instantiateInitialViewController());
    auto tabs = ui::TabBarController::create();
    nav->pushViewController(tabs, false);
    // The tab controller was not built by the storyboard, so the storyboard is set by hand to let
    // it look up segues.
    tabs->setStoryboard(board);
    foundation::LogCapture capture;
    tabs->performSegueWithIdentifier("detail", nullptr);  // registered for Home, not tabs
    // A segue registered only for Home logs one line and pushes nothing.
    EXPECT_EQ(capture.lines().size(), 1u);
    // Registered under the tab controller's class name, the same identifier now works, and the
    // push goes to the navigation controller holding the tabs.
    board->registerSegue("TabBarController", "detail", "Detail", Kind::Push);
    tabs->performSegueWithIdentifier("detail", nullptr);
    EXPECT_EQ(nav->topViewController()->className(), "Detail");  // pushed above the tabs
}

TEST_F(StoryboardTest, UnknownTransitionOrSceneLogsOneLineAndDoesNothing) {
    auto home = board->instantiateViewControllerWithIdentifier("Home");
    auto nav = ui::NavigationController::create(home);
    struct Case {
        std::shared_ptr<ui::ViewController> source;
        std::string identifier;
    };
    auto detail = board->instantiateViewControllerWithIdentifier("Detail");
    nav->pushViewController(detail, false);
    // The three failures are an unknown identifier, a segue whose scene is missing, and a
    // controller with no storyboard.
    for (const auto& c : {Case{home, "nothing"}, Case{detail, "nowhere"},
                          Case{ui::ViewController::create(), "detail"}}) {
        foundation::LogCapture capture;
        log->clear();
        c.source->performSegueWithIdentifier(c.identifier, nullptr);
        EXPECT_EQ(capture.lines().size(), 1u) << c.identifier;
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(c.source->presentedViewController(), nullptr);
        // The source is not even prepared when the destination cannot be made.
        EXPECT_TRUE(log->empty()) << c.identifier;  // not even prepared
    }
}

TEST(NibRegistryTest, LoadsFreshTopLevelViewsByName) {
    // The registry is reset at the start and at the end, so it starts empty and leaves no
    // registration behind for other tests.
    ui::NibRegistry::resetShared();
    ui::NibRegistry::shared().registerNib("OrderCells", [] {
        auto a = ui::View::create(), b = ui::View::create();
        a->setTag(1);
        b->setTag(2);
        return std::vector<std::shared_ptr<ui::View>>{a, b};
    });
    auto first = ui::NibRegistry::shared().loadNibNamed("OrderCells");
    auto second = ui::NibRegistry::shared().loadNibNamed("OrderCells");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1]->tag(), 2);
    // Each load runs the factory again, so two loads return different views with the same tags.
    EXPECT_NE(first[0], second[0]);
    foundation::LogCapture capture;
    EXPECT_TRUE(ui::NibRegistry::shared().loadNibNamed("Nothing").empty());
    // An unregistered name gives an empty list and one log line.
    EXPECT_EQ(capture.lines().size(), 1u);
    ui::NibRegistry::resetShared();
}

}  // namespace
