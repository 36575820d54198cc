/*
 * Tests how the simulator's back command, and a tap by name, find the way back from a screen
 * pushed in a navigation controller. BackScreen shows or hides the navigation bar each time it
 * appears, and may add its own 返回 button. That button's action counts in ownBacks before it pops.
 * The fixture puts a bar-less root at the bottom of the stack; each case pushes a screen, goes
 * back, and checks the message naming the way taken, whether the screen's own action ran, and that
 * the root is on top again.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/sim/SimulatorFixture.h"

namespace {

// A pushed screen that shows the navigation bar or hides it, with or without a "返回" of its
// own; its own way back notes that it ran before it pops (as a screen that cancels something
// on leaving does).
class BackScreen : public ui::ViewController {
  public:
    // The constructor is private, so every screen comes from here as a shared_ptr.
    static std::shared_ptr<BackScreen> create(std::string title, bool showsBar, bool ownBack) {
        std::shared_ptr<BackScreen> vc(new BackScreen());
        vc->setTitle(title);
        vc->showsBar = showsBar;
        vc->ownBack = ownBack;
        return vc;
    }
    std::string className() const override { return "BackScreen"; }
    // The base loadView makes the view first; the button is added only when ownBack is set.
    void loadView() override {
        ViewController::loadView();
        if (!ownBack)
            return;
        auto back = ui::Button::create({8, 20, 60, 32});
        back->setTitle("返回");
        back->addTarget(this, &BackScreen::onBack, ui::ControlEvent::TouchUpInside);
        view()->addSubview(back);
    }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        // Bar visibility is set on every appearance, so coming back to the root hides the bar
        // again.
        navigationController()->setNavigationBarHidden(!showsBar, false);
    }
    // Counting before popping lets a test tell the screen's own action apart from a pop that
    // bypasses it.
    void onBack() {
        ++ownBacks;
        navigationController()->popViewControllerAnimated(true);
    }

    bool showsBar = false;
    bool ownBack = false;
    int ownBacks = 0;
};

class SimulatorBackTest : public SimulatorFixture {
  protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        root = BackScreen::create("首页", false, false);
        showInNavigation(root);
    }
    void TearDown() override {
        root.reset();
        SimulatorFixture::TearDown();
    }
    void push(const std::shared_ptr<BackScreen>& screen) {
        nav->pushViewController(screen, false);
        // settle lets the push finish, so later outlines and commands see the pushed screen on
        // top.
        sim->settle();
    }

    std::shared_ptr<BackScreen> root;
};

TEST_F(SimulatorBackTest, TheBarIsOutlinedAndItsBackButtonTakesATapByName) {
    push(BackScreen::create("电子票", true, false));
    std::string text = sim->outline().text();
    // The bar is outlined with its title and its back button, numbered #1, and tap 返回 then finds
    // that button by its title.
    EXPECT_TRUE(has(text, "navigation bar:\n    \"电子票\"\n    [#1 button] \"返回\"")) << text;
    run("tap 返回");
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(SimulatorBackTest, BackTakesTheWayTheScreenShows) {
    struct Case {
        const char* name;
        bool showsBar;
        bool ownBack;
        int ownBacks;
        const char* said;
    };
    // The way taken depends on what the screen shows: the bar's back button, the screen's own 返回
    // button, or, with neither, an edge swipe. Only the second runs onBack.
    const Case cases[] = {
        {"the bar's back button", true, false, 0, "tapped the navigation bar's back button"},
        {"the screen's own 返回, bar hidden", false, true, 1,
         "tapped the screen's \"返回\" button"},
        {"no way back shown: an edge swipe", false, false, 0, "swiped it away from the left edge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = BackScreen::create("下一页", c.showsBar, c.ownBack);
        push(screen);
        std::string text = run("back");
        EXPECT_TRUE(has(text, c.said)) << text;
        EXPECT_EQ(screen->ownBacks, c.ownBacks);
        EXPECT_EQ(nav->topViewController(), root);
    }
    // Nothing below the root: nothing to go back to.
    std::string text = run("back", false);
    EXPECT_TRUE(has(text, "no screen to go back to")) << text;
}

TEST_F(SimulatorBackTest, ALeftItemInTheBarIsTheWayBack) {
    auto screen = BackScreen::create("优惠券", true, false);
    auto item = ui::BarButtonItem::createBack();
    // A left bar item wired to onBack counts as the bar's back button, and tapping it runs the
    // screen's own action once.
    item->button()->addTarget(screen, &BackScreen::onBack, ui::ControlEvent::TouchUpInside);
    screen->navigationItem().setLeftBarButtonItem(item);
    push(screen);
    std::string text = run("back");
    EXPECT_TRUE(has(text, "tapped the navigation bar's back button")) << text;
    EXPECT_EQ(screen->ownBacks, 1);
    EXPECT_EQ(nav->topViewController(), root);
}

}  // namespace
