/*
 * Tests MainTabVC's performSegueWithIdentifier with an optional block. The block runs once while
 * the segue is prepared and stays stored in segueCallBack. The next block replaces it, and the
 * plain form or a null block clears it. SetUp launches the app and registers BarScreen for three
 * scenes so that tab segues lead somewhere. BarScreen shows the navigation bar, letting tests
 * check that the tabs hide it again. Further tests check that a segue to an unregistered scene
 * logs one line and stays put, and that login presents the sign-in stack instead of pushing it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/LoginNavVC.h"
#include "account/LoginVC.h"
#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "tests/harness/AppHarness.h"

namespace {

// A screen pushed above the tabs that shows the navigation bar, as most such screens do.
class BarScreen : public ui::ViewController {
  public:
    static std::shared_ptr<BarScreen> create() {
        return std::shared_ptr<BarScreen>(new BarScreen());
    }
    std::string className() const override { return "BarScreen"; }
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        // The bar is shown only when the screen sits in a navigation controller. This undoes the
        // tabs hiding it.
        if (auto nav = navigationController())
            nav->setNavigationBarHidden(false, animated);
    }
    // A block writes this, so a test can see the block configured the very screen that is shown.
    std::string kind;  // what a block configures

  protected:
    BarScreen() = default;
};

class TransitionTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        launch();
        auto board = ui::Application::shared().storyboard();
        // The scenes must be registered before any segue to them. Otherwise the transition finds
        // no screen to build.
        for (const char* scene : {"GoodsDetailVC", "FindDetailVC", "FindCommentVC"})
            board->registerScene(scene, [] { return BarScreen::create(); });
        tabs = mainTab();
        ASSERT_NE(tabs, nullptr);
    }

    // Opens a screen above the tabs and comes back.
    void openAndReturn(const std::function<void()>& open) {
        // Each opening must reach a BarScreen, and going back must reach the first tab again.
        open();
        finishTransitions();
        ASSERT_NE(visible<BarScreen>(), nullptr);
        goBack();
        ASSERT_EQ(visibleController(), tabs->viewControllers()[0]);
    }

    std::shared_ptr<MainTabVC> tabs;
};

TEST_F(TransitionTest, BlockRunsOnceWhileTheTransitionIsPrepared) {
    std::vector<std::string> seen;
    // The block receives the segue's destination before it appears, which is when it can configure
    // it.
    tabs->performSegueWithIdentifier("findcomment", nullptr, [&](ui::StoryboardSegue& segue) {
        seen.push_back(segue.identifier());
        auto screen = std::dynamic_pointer_cast<BarScreen>(segue.destinationViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->isVisible()) << "configured before it is shown";
        screen->kind = "comment";
    });
    EXPECT_EQ(seen, std::vector<std::string>{"findcomment"});
    finishTransitions();
    auto screen = visible<BarScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, "comment");
    // Running the block does not clear it. Only a later call does.
    EXPECT_TRUE(tabs->segueCallBack) << "the block stays stored";
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TransitionTest, PlainTransitionClearsTheBlockBeforeItIsPrepared) {
    int runs = 0;
    openAndReturn([&] {
        tabs->performSegueWithIdentifier("findcomment", nullptr,
                                         [&](ui::StoryboardSegue&) { ++runs; });
    });
    // A plain call clears the stored block before preparing, so the earlier block is not run a
    // second time.
    openAndReturn([&] { tabs->performSegueWithIdentifier("finddetail", nullptr); });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(tabs->segueCallBack);
    EXPECT_EQ(visibleController(), tabs->viewControllers()[0]);
}

TEST_F(TransitionTest, NextBlockFormReplacesTheBlock) {
    int first = 0;
    int second = 0;
    openAndReturn([&] {
        tabs->performSegueWithIdentifier("findcomment", nullptr,
                                         [&](ui::StoryboardSegue&) { ++first; });
    });
    openAndReturn([&] {
        tabs->performSegueWithIdentifier("findcomment", nullptr,
                                         [&](ui::StoryboardSegue&) { ++second; });
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // An empty block clears it too.
    openAndReturn([&] { tabs->performSegueWithIdentifier("goodsdetail", nullptr, nullptr); });
    EXPECT_FALSE(tabs->segueCallBack);
    EXPECT_EQ(second, 1);
}

TEST_F(TransitionTest, BlockThatStartsTheNextBlockFormIsNotCutShort) {
    int inner = 0;
    bool finished = false;
    tabs->performSegueWithIdentifier("findcomment", nullptr, [&](ui::StoryboardSegue&) {
        // The running block replaces segueCallBack. It keeps running to the end, and the new block
        // is not called by this segue.
        tabs->segueCallBack = [&](ui::StoryboardSegue&) { ++inner; };
        finished = true;  // still running after the stored block was replaced
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(inner, 0);
}

TEST_F(TransitionTest, NavigationBarIsHiddenAgainWhenTheTabsReappear) {
    auto nav = tabs->navigationController();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->isNavigationBarHidden());

    tabs->performSegueWithIdentifier("goodsdetail", nullptr);
    finishTransitions();
    ASSERT_NE(visible<BarScreen>(), nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the pushed screen shows the bar";

    // Setting the insets flag to true checks that reappearing resets it to false along with hiding
    // the bar.
    tabs->setAutomaticallyAdjustsScrollViewInsets(true);
    goBack();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(tabs->automaticallyAdjustsScrollViewInsets());
}

TEST_F(TransitionTest, TransitionToAScreenNotBuiltYetLogsAndStays) {
    // Every tab transition leads to a built screen now: one to a scene nobody registered.
    ui::Application::shared().storyboard()->registerSegue("MainTabVC", "notbuilt", "NotBuiltVC",
                                                          ui::StoryboardSegue::Kind::Push);
    for (const char* identifier : {"notbuilt"}) {
        SCOPED_TRACE(identifier);
        std::size_t before = log().lines().size();
        tabs->performSegueWithIdentifier(identifier, nullptr);
        finishTransitions();
        // The failed transition adds one log line and leaves the first tab visible.
        EXPECT_EQ(log().lines().size(), before + 1);
        EXPECT_EQ(visibleController(), tabs->viewControllers()[0]);
    }
}

TEST_F(TransitionTest, LoginPresentsTheSignInStack) {
    auto nav = mainNav();
    ASSERT_NE(nav, nullptr);
    nav->performSegueWithIdentifier("login", nullptr);
    finishTransitions();
    // Login is presented over the main stack, so the stack stays at one controller.
    auto signIn = std::dynamic_pointer_cast<LoginNavVC>(nav->presentedViewController());
    ASSERT_NE(signIn, nullptr) << "presented, not pushed";
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_NE(visible<LoginVC>(), nullptr);
}

}  // namespace
