/*
 * Tests for the shared application object, covering storyboard launch, lifecycle callbacks,
 * outgoing and incoming URLs, the main loop entry point and modal alerts. The Delegate writes one
 * log entry per callback into a vector it shares with the "Home" controller, so each test checks
 * the order of calls as a list of strings. SetUp gives the main run loop a manual clock and resets
 * the shared application, so deferred work runs only when a test calls runDue. SetUp also
 * registers a "Main" scene that builds a navigation controller around "Home". TearDown resets the
 * application again and dismisses any alert, so a shown alert cannot swallow touches in the next
 * test.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UserInput.h"
#include "tests/ui/ControllerTestSupport.h"

using Strings = std::vector<std::string>;

namespace {

// Records every application callback in the shared log, so the tests compare the order of
// callbacks rather than checking flags.
struct Delegate : ui::ApplicationDelegate {
    explicit Delegate(std::shared_ptr<Strings> log) : log(std::move(log)) {}
    bool didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        // Logs whether window() is already set when the launch callback runs; the launch test
        // expects "set", so launch must give the delegate its window before calling this.
        log->push_back(std::string("launch, window ") + (window() ? "set" : "none"));
        return true;
    }
    void willResignActive(ui::Application&) override { log->push_back("resign"); }
    void didEnterBackground(ui::Application&) override { log->push_back("background"); }
    void willEnterForeground(ui::Application&) override { log->push_back("foreground"); }
    void didBecomeActive(ui::Application&) override { log->push_back("active"); }
    void willTerminate(ui::Application&) override { log->push_back("terminate"); }
    // Each URL entry point tags its log line with its own prefix, so a test can tell which
    // overload received the URL.
    bool openURL(ui::Application&, const std::string& url, const ui::OpenURLOptions&) override {
        log->push_back("options " + url);
        return true;
    }
    bool openURL(ui::Application&, const std::string& url, const std::string& source,
                 const std::any&) override {
        log->push_back("source " + source + " " + url);
        return true;
    }
    bool handleOpenURL(ui::Application&, const std::string& url) override {
        log->push_back("handle " + url);
        return true;
    }
    std::shared_ptr<Strings> log;
};

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With a manual clock, deferred calls and timers fire only on runDue or advance, so the
        // order of appearance calls is deterministic.
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        // Drops any delegate and state left by an earlier test; the incoming URL test relies on
        // there being no delegate before launch.
        ui::Application::resetShared();
        // The factory captures this so the "Home" controller writes to the same log as the
        // delegate.
        board->registerScene("Main", [this] {
            return ui::NavigationController::create(RecordingController::create("Home", log));
        });
        board->setInitialScene("Main");
    }
    void TearDown() override {
        ui::Application::resetShared();
        // An alert left on screen would refuse every tap, as the alert test shows, so it must not
        // outlive its test.
        ui::AlertView::dismissAll();
    }
    std::shared_ptr<Strings> log = std::make_shared<Strings>();
    std::shared_ptr<ui::Storyboard> board = ui::Storyboard::create();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>(log);
};

// Only "Home did appear" comes after "active", so the final appearance call is deferred to the run
// loop and needs the runDue below.
TEST_F(ApplicationTest, LaunchFromTheStoryboardShowsTheInitialScreenAfterTheDelegate) {
    auto& app = ui::Application::shared();
    EXPECT_TRUE(app.launch(delegate, board));
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(*log, (Strings{"launch, window set", "Home load", "Home will appear", "active",
                             "Home did appear"}));
    ASSERT_TRUE(app.keyWindow());
    // The key window is the same window the delegate was given during launch.
    EXPECT_EQ(app.keyWindow(), delegate->window());
    auto nav =
        std::dynamic_pointer_cast<ui::NavigationController>(app.keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->storyboard(), board);
    EXPECT_EQ(app.visibleViewController(), nav->topViewController());
    EXPECT_EQ(app.state(), ui::Application::State::Active);
}

// The second enterBackground adds nothing to the log, so a move to the state the app is already in
// is ignored; enterForeground logs both "foreground" and "active".
TEST_F(ApplicationTest, BackgroundAndForegroundTellTheDelegate) {
    auto& app = ui::Application::shared();
    app.launch(delegate, board);
    log->clear();
    app.enterBackground();
    app.enterBackground();
    app.enterForeground();
    app.terminate();
    EXPECT_EQ(*log, (Strings{"resign", "background", "foreground", "active", "terminate"}));
}

// addOpenableScheme is given the scheme in upper case and canOpenURL then accepts the lower-case
// URL, so scheme matching ignores case. The expected list holds both URLs in call order.
TEST_F(ApplicationTest, OutgoingURLsAreRecorded) {
    auto& app = ui::Application::shared();
    EXPECT_TRUE(app.openURL("telprompt://4001234567"));
    EXPECT_FALSE(app.openURL("weixin://app/pay"));
    app.addOpenableScheme("WEIXIN");
    EXPECT_TRUE(app.canOpenURL("weixin://app/pay"));
    EXPECT_EQ(app.openedURLs(), (Strings{"telprompt://4001234567", "weixin://app/pay"}));
}

TEST_F(ApplicationTest, IncomingURLsReachTheMatchingDelegateEntry) {
    auto& app = ui::Application::shared();
    // Before launch there is no delegate to hand the URL to, so the call reports failure.
    EXPECT_FALSE(app.handleIncomingURL("x://before"));  // no delegate yet
    app.launch(delegate, board);
    log->clear();
    // A URL without a source reaches the options overload, a URL with a source reaches the source
    // overload, and handleIncomingURL reaches handleOpenURL.
    EXPECT_TRUE(app.openIncomingURL("a://1"));
    EXPECT_TRUE(app.openIncomingURL("b://2", "com.other.app"));
    EXPECT_TRUE(app.handleIncomingURL("c://3"));
    EXPECT_EQ(*log, (Strings{"options a://1", "source com.other.app b://2", "handle c://3"}));
}

TEST_F(ApplicationTest, ApplicationMainRunsTheLoopUntilItStops) {
    // Without a manual clock, run() blocks on real time, so the deferred terminate below is what
    // lets applicationMain return.
    foundation::RunLoop::resetMain();  // a real clock: run() waits for real
    auto d = delegate;
    int code = ui::applicationMain(
        0, nullptr,
        [d] {
            // Deferred work runs only once the loop is running, which is after launch; terminate
            // then stops the loop, and applicationMain returns 0.
            foundation::RunLoop::main().defer([] { ui::Application::shared().terminate(); });
            return d;
        },
        board);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log->front(), "launch, window set");
    EXPECT_NE(std::find(log->begin(), log->end(), "terminate"), log->end());
}

// Showing an alert blocks taps on other views. After the test drops its own reference, the
// shown-alerts list is what keeps the alert alive. Tapping a button by its title runs that
// button's block, closes the alert, frees it, and lets taps through again.
TEST_F(ApplicationTest, AlertButtonRunsItsBlockAndClosesTheAlert) {
    Strings chosen;
    auto alert = ui::AlertView::create("修改性别", "");
    alert->addButton("男", [&] { chosen.push_back("1"); });
    alert->addButton("女", [&] { chosen.push_back("2"); });
    alert->show();
    EXPECT_EQ(ui::AlertView::shownAlerts(), std::vector<std::shared_ptr<ui::AlertView>>{alert});

    auto button = ui::Button::create({0, 0, 10, 10});
    EXPECT_FALSE(ui::UserInput::tap(button));  // the alert takes every touch

    std::weak_ptr<ui::AlertView> weak = alert;
    // From here on, only the shown-alerts list holds the alert.
    alert.reset();
    EXPECT_TRUE(ui::AlertView::shownAlerts().front()->tapButton("女"));
    EXPECT_EQ(chosen, Strings{"2"});
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(ui::UserInput::tap(button));
}

// The block of the index-1 button shows the second alert. Afterwards only the second alert is
// listed, so the first alert is closed and the second is kept.
TEST_F(ApplicationTest, AlertBlockMayShowTheNextAlert) {
    auto first = ui::AlertView::create("是否确定退出？", "");
    auto second = ui::AlertView::create("second", "");
    first->addButton("取消");
    first->addButton("确定", [second] { second->show(); });
    first->show();
    // An index past the last button returns false and closes nothing.
    EXPECT_FALSE(first->tapButton(5));
    EXPECT_TRUE(first->tapButton(1));
    EXPECT_EQ(ui::AlertView::shownAlerts(), std::vector<std::shared_ptr<ui::AlertView>>{second});
    // The first alert is closed, so tapping it again does nothing and returns false.
    EXPECT_FALSE(first->tapButton(0));  // closed already
    EXPECT_TRUE(second->isVisible());
}

}  // namespace
