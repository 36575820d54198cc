/*
 * Tests for view controller lifecycles: lazy view loading, window roots, navigation push and pop,
 * tabs, modal presentation, child controllers, nib loading and the navigation bar flag.
 * RecordingController logs lines like "A load" or "B will appear" into the shared log, and the
 * tests compare these against the exact order expected. In the expected logs a trailing "*" marks
 * will-appear calls made for animated transitions. SetUp installs a manual clock, so an animated
 * transition completes only when advance reaches 0.3 s, and deferred did-appear calls run only on
 * runDue or advance. The show helper puts a controller on screen, finishes its first appearance
 * and clears the log, so each test sees only its own calls.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/ui/ControllerTestSupport.h"

using Strings = std::vector<std::string>;

// Logs the segue identifier and keeps the sender and destination, so a test can inspect what a
// segue handed over.
void RecordingController::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) {
    note("prepare " + segue.identifier());
    lastSender = sender;
    lastDestination = segue.destinationViewController();
}

namespace {

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    }
    std::shared_ptr<RecordingController> make(const std::string& name) {
        return RecordingController::create(name, log);
    }
    // A window showing the controller, with its first appearance done.
    std::shared_ptr<ui::Window> show(const std::shared_ptr<ui::ViewController>& root) {
        auto window = ui::Window::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        foundation::RunLoop::main().runDue();
        log->clear();
        return window;
    }
    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

    std::shared_ptr<Strings> log = std::make_shared<Strings>();
};

// view() builds the view on first call and returns the same one later, so "A load" is logged once;
// the default frame is the window's default frame.
TEST_F(ControllerTest, ViewLoadsLazilyOnce) {
    auto vc = make("A");
    EXPECT_FALSE(vc->isViewLoaded());
    auto v = vc->view();
    EXPECT_EQ(vc->view(), v);
    EXPECT_EQ(*log, Strings{"A load"});
    EXPECT_EQ(v->frame(), ui::Window::defaultFrame());
}

// makeKeyAndVisible loads the view and calls will-appear at once, while did-appear waits for the
// next loop pass.
TEST_F(ControllerTest, WindowShowsItsRootAndTheAppearanceEndsFromTheLoop) {
    auto vc = make("A");
    auto window = ui::Window::create();
    window->setRootViewController(vc);
    EXPECT_TRUE(log->empty());
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, (Strings{"A load", "A will appear"}));
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(log->back(), "A did appear");
    EXPECT_EQ(vc->view()->superview(), window);
    EXPECT_EQ(window->visibleViewController(), vc);
}

// An animated push calls will-disappear and will-appear at once; nothing more happens at 0.29 s,
// and the did calls come at exactly 0.3 s. The old top's view is then detached and the new top's
// view sits in the navigation view.
TEST_F(ControllerTest, PushThenPopCallsAppearanceInPlatformOrder) {
    auto a = make("A"), b = make("B");
    auto nav = ui::NavigationController::create(a);
    auto window = show(nav);

    nav->pushViewController(b, true);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_EQ(*log, (Strings{"B load", "A will disappear", "B will appear*"}));
    advance(0.29);
    EXPECT_EQ(log->size(), 3u);
    advance(0.01);
    EXPECT_EQ(*log, (Strings{"B load", "A will disappear", "B will appear*", "A did disappear",
                             "B did appear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(b->view()->superview(), nav->view());

    log->clear();
    std::weak_ptr<ui::ViewController> weakB = b;
    b.reset();
    // The popped controller is returned and stays alive through the slide even after every test
    // reference is dropped. It is freed once the animation ends.
    auto popped = nav->popViewControllerAnimated(true);
    EXPECT_EQ(popped.get(), weakB.lock().get());
    popped.reset();
    EXPECT_EQ(*log, (Strings{"B will disappear", "A will appear*"}));
    EXPECT_FALSE(weakB.expired());  // alive while it slides away
    advance(0.3);
    EXPECT_EQ(*log,
              (Strings{"B will disappear", "A will appear*", "B did disappear", "A did appear"}));
    EXPECT_TRUE(weakB.expired());  // the closed screen is freed
}

// Even without animation, did-appear is deferred to the next loop pass, while will-appear is
// logged at once without the "*".
TEST_F(ControllerTest, UnanimatedPushCompletesOnTheNextLoopPass) {
    auto a = make("A"), b = make("B");
    auto nav = ui::NavigationController::create(a);
    auto window = show(nav);
    nav->pushViewController(b, false);
    EXPECT_EQ(log->back(), "B will appear");
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(log->back(), "B did appear");
}

// Pushing a controller that is already in the stack is refused with a log line and leaves 4
// entries. popToViewController returns the popped controllers in stack order, but only the
// outgoing top D and the incoming B get appearance calls; C gets none.
TEST_F(ControllerTest, PopToRootAndToAControllerLetTheOthersGo) {
    auto a = make("A"), b = make("B"), c = make("C"), d = make("D");
    auto nav = ui::NavigationController::create(a);
    auto window = show(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(nav->viewControllers().size(), 4u);
    {
        foundation::LogCapture capture;
        nav->pushViewController(c, false);  // already in the stack
        EXPECT_EQ(nav->viewControllers().size(), 4u);
    }

    log->clear();
    auto popped = nav->popToViewController(b, true);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ui::ViewController>>{c, d}));
    advance(0.3);
    EXPECT_EQ(*log,
              (Strings{"D will disappear", "B will appear*", "D did disappear", "B did appear"}));
    // A target that is not in the stack pops nothing and returns an empty list.
    EXPECT_EQ(nav->popToViewController(make("X"), true).size(), 0u);

    std::weak_ptr<ui::ViewController> weakB = b;
    popped.clear();
    b.reset();
    c.reset();
    d.reset();
    // Only b is above the root at this point, so one controller is returned. It is freed after the
    // next loop pass.
    EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 1u);
    foundation::RunLoop::main().runDue();
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(nav->topViewController(), a);
    // The root is never popped: the call returns null and the stack keeps one entry.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
}

// Both transitions complete within a single 0.3 s advance, and B did appear comes before C loads.
// So a push made during an animation first completes the running transition, then starts its own.
TEST_F(ControllerTest, APushDuringAnAnimationFinishesTheFirstOneFirst) {
    auto a = make("A"), b = make("B"), c = make("C");
    auto nav = ui::NavigationController::create(a);
    auto window = show(nav);
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);
    advance(0.3);
    EXPECT_EQ(*log, (Strings{"B load", "A will disappear", "B will appear*", "A did disappear",
                             "B did appear", "C load", "B will disappear", "C will appear*",
                             "B did disappear", "C did appear"}));
}

// Switching tabs gives unanimated will and did calls for the old and new tabs synchronously. After
// a push and pop over the tab controller, appearance calls go to the selected tab T2 only, not to
// T1.
TEST_F(ControllerTest, TabsForwardAppearanceToTheSelectedScreenAlsoAfterAPop) {
    auto one = make("T1"), two = make("T2"), pushed = make("P");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({one, two});
    tabs->tabBar()->setTintColor(gfx::Color::rgb255(36, 188, 255));
    auto nav = ui::NavigationController::create(tabs);
    auto window = show(nav);
    EXPECT_EQ(one->tabBarController(), tabs);
    EXPECT_EQ(one->navigationController(), nav);

    tabs->setSelectedIndex(1);
    EXPECT_EQ(*log, (Strings{"T2 load", "T1 will disappear", "T2 will appear", "T1 did disappear",
                             "T2 did appear"}));
    EXPECT_EQ(window->visibleViewController(), two);
    log->clear();

    nav->pushViewController(pushed, true);
    advance(0.3);
    log->clear();
    nav->popViewControllerAnimated(true);
    advance(0.3);
    EXPECT_EQ(*log,
              (Strings{"P will disappear", "T2 will appear*", "P did disappear", "T2 did appear"}));

    // An out-of-range index is ignored, and the selection stays at 1.
    tabs->setSelectedIndex(5);  // out of range: nothing
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

// The tab bar has one button per tab, titled from that controller's tabBarItem, and tapping a
// button selects its controller.
TEST_F(ControllerTest, TappingATabButtonSelectsItsScreen) {
    auto one = make("T1"), two = make("T2");
    one->tabBarItem().title = "首页";
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({one, two});
    auto window = show(tabs);
    ASSERT_EQ(tabs->tabBar()->buttons().size(), 2u);
    EXPECT_EQ(tabs->tabBar()->buttons()[0]->currentTitle(), "首页");
    EXPECT_TRUE(ui::UserInput::tap(tabs->tabBar()->buttons()[1]));
    EXPECT_EQ(tabs->selectedViewController(), two);
}

// The presentation completion runs only when the 0.3 s animation ends. The presented navigation
// controller and its top child both report the presenter. Dismissing from the child dismisses the
// whole modal. The completion runs last, after the modal is freed and the presenter no longer
// points to it.
TEST_F(ControllerTest, DismissCompletionRunsAfterThePresentedControllerIsGone) {
    auto a = make("A");
    auto window = show(a);
    auto modal = ui::NavigationController::create(make("M"));
    std::weak_ptr<ui::ViewController> weakModal = modal;
    int presentedDone = 0;
    a->presentViewController(modal, true, [&] { ++presentedDone; });
    EXPECT_EQ(*log, (Strings{"M load", "A will disappear", "M will appear*"}));
    EXPECT_EQ(presentedDone, 0);
    advance(0.3);
    EXPECT_EQ(presentedDone, 1);
    EXPECT_EQ(a->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), a);
    EXPECT_EQ(modal->topViewController()->presentingViewController(), a);
    EXPECT_EQ(window->visibleViewController(), modal->topViewController());

    log->clear();
    auto top = modal->topViewController();
    modal.reset();
    bool goneAtCompletion = false;
    top->dismissViewControllerAnimated(true, [&] {
        goneAtCompletion = weakModal.expired() && a->presentedViewController() == nullptr;
        log->push_back("completion");
    });
    top.reset();
    advance(0.3);
    EXPECT_TRUE(goneAtCompletion);
    EXPECT_EQ(*log, (Strings{"M will disappear", "A will appear*", "M did disappear",
                             "A did appear", "completion"}));
}

// A second present while one is shown is refused with exactly one log line, and the first
// presented controller stays.
TEST_F(ControllerTest, PresentingTwiceIsRefusedWithALogLine) {
    auto a = make("A");
    auto window = show(a);
    a->presentViewController(make("B"), false);
    foundation::LogCapture capture;
    a->presentViewController(make("C"), false);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(a->presentedViewController()->className(), "RecordingController");
    EXPECT_EQ(std::static_pointer_cast<RecordingController>(a->presentedViewController())->name,
              "B");
}

// A child controller whose button action removes its own view and itself from its parent. The
// button holds it only through a raw this.
struct RemovingChild : ui::ViewController {
    static std::shared_ptr<RemovingChild> create() {
        return std::shared_ptr<RemovingChild>(new RemovingChild());
    }
    void loadView() override {
        ui::ViewController::loadView();
        button = ui::Button::create({0, 0, 10, 10});
        button->addTarget(this, &RemovingChild::onClose, ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
    void onClose() {
        view()->removeFromSuperview();
        removeFromParentViewController();
        // Reading the title after removal needs the controller to survive until onClose returns.
        closedTitle = title();  // still alive here
    }
    std::shared_ptr<ui::Button> button;
    std::string closedTitle;
};

// After the reset only the parent owns the child, so the action drops its last owner. The child
// must stay alive until the action returns, then be freed and absent from the parent.
TEST_F(ControllerTest, AChildThatRemovesItselfInItsActionLivesUntilItReturns) {
    auto parent = make("P");
    auto child = RemovingChild::create();
    child->setTitle("child");
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(child->parentViewController(), parent);
    auto button = child->button;
    std::weak_ptr<RemovingChild> weak = child;
    child.reset();
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(parent->childViewControllers().empty());
}

// A child already in the parent's view when the window appears gets each phase right after the
// parent: both will calls, then both did calls.
TEST_F(ControllerTest, ChildrenInTheViewShareTheAppearance) {
    auto parent = make("P"), child = make("C");
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    log->clear();
    auto window = ui::Window::create();
    window->setRootViewController(parent);
    window->makeKeyAndVisible();
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(*log, (Strings{"P will appear", "C will appear", "P did appear", "C did appear"}));
}

// A child added to a screen already on display gets nothing until both steps are done, its
// controller added and its view added, in either order. It then loads and gets will and did appear
// at once. Undoing either step first gives both disappear calls.
TEST_F(ControllerTest, AChildPanelOverAScreenOnDisplayGetsItsAppearanceCallsInEitherOrder) {
    auto host = make("H");
    auto window = show(host);
    // The child added first, then its view (a share panel) ...
    auto panel = make("S");
    host->addChildViewController(panel);
    EXPECT_TRUE(log->empty());
    panel->view()->setFrame(host->view()->bounds());
    host->view()->addSubview(panel->view());
    EXPECT_EQ(*log, (Strings{"S load", "S will appear", "S did appear"}));
    log->clear();
    panel->view()->removeFromSuperview();
    panel->removeFromParentViewController();
    EXPECT_EQ(*log, (Strings{"S will disappear", "S did disappear"}));

    // ... or the view first, then the child (a picker); removed in the other order too.
    log->clear();
    auto picker = make("K");
    host->view()->addSubview(picker->view());
    EXPECT_EQ(*log, Strings{"K load"});
    host->addChildViewController(picker);
    EXPECT_EQ(*log, (Strings{"K load", "K will appear", "K did appear"}));
    log->clear();
    picker->removeFromParentViewController();
    picker->view()->removeFromSuperview();
    EXPECT_EQ(*log, (Strings{"K will disappear", "K did disappear"}));
}

// A push over the host also makes its child panel disappear, right after the host in each phase;
// advance(0) runs the deferred calls.
TEST_F(ControllerTest, AChildPanelFollowsItsHostWhenAnotherScreenIsPushedOverIt) {
    auto host = make("H");
    auto nav = ui::NavigationController::create(host);
    auto window = show(nav);
    auto panel = make("S");
    host->addChildViewController(panel);
    host->view()->addSubview(panel->view());
    log->clear();
    nav->pushViewController(make("N"), false);
    advance(0);
    EXPECT_EQ(*log, (Strings{"N load", "H will disappear", "S will disappear", "N will appear",
                             "H did disappear", "S did disappear", "N did appear"}));
}

// Children of an off-screen host load with their views but get no appearance calls until the
// host's window shows, and then follow the host in each phase.
TEST_F(ControllerTest, AChildOfAScreenNotOnDisplayWaitsForIt) {
    auto host = make("H"), panel = make("S");
    host->addChildViewController(panel);
    host->view()->addSubview(panel->view());
    EXPECT_EQ(*log, (Strings{"H load", "S load"}));
    log->clear();
    auto window = ui::Window::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, (Strings{"H will appear", "S will appear"}));
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(*log, (Strings{"H will appear", "S will appear", "H did appear", "S did appear"}));
}

// A child added to the tab controller outside setViewControllers is an overlay. It is not a tab
// and gets no tab button, but it still reports the tab controller. It is untouched by tab switches
// and disappears with the tabs on a push.
TEST_F(ControllerTest, AnOverlayChildOfTheTabsIsNotATabAndFollowsTheirAppearance) {
    auto one = make("T1"), two = make("T2");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({one, two});
    auto nav = ui::NavigationController::create(tabs);
    auto window = show(nav);

    auto panel = make("S");
    tabs->addChildViewController(panel);
    panel->view()->setFrame(tabs->view()->bounds());
    tabs->view()->addSubview(panel->view());
    EXPECT_EQ(*log, (Strings{"S load", "S will appear", "S did appear"}));
    EXPECT_EQ(tabs->viewControllers(),
              (std::vector<std::shared_ptr<ui::ViewController>>{one, two}));
    EXPECT_EQ(tabs->tabBar()->buttons().size(), 2u);
    EXPECT_EQ(tabs->selectedViewController(), one);
    EXPECT_EQ(panel->tabBarController(), tabs);

    log->clear();
    tabs->setSelectedIndex(1);  // the panel stays over the tabs
    EXPECT_EQ(*log, (Strings{"T2 load", "T1 will disappear", "T2 will appear", "T1 did disappear",
                             "T2 did appear"}));
    log->clear();
    nav->pushViewController(make("N"), false);
    advance(0);
    EXPECT_EQ(*log, (Strings{"N load", "T2 will disappear", "S will disappear", "N will appear",
                             "T2 did disappear", "S did disappear", "N did appear"}));

    // New tabs leave the overlay child where it is.
    tabs->setViewControllers({one});
    EXPECT_EQ(panel->parentViewController(), tabs);
    EXPECT_EQ(tabs->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->childViewControllers().size(), 2u);
}

// A registered nib builds the view tree and, when given an owner, connects its outlet and action.
// The flexible left margin keeps the button's distance from the right edge: widening from 320 to
// 375 moves x from 270 to 325. The registry is reset at both ends so this nib does not carry over
// to other tests.
TEST_F(ControllerTest, AControllerFromANibTakesItsViewAndOutletsFromTheNib) {
    ui::NibRegistry::resetShared();
    struct Panel : ui::ViewController {
        std::weak_ptr<ui::Button> uiExit;
        int exits = 0;
        void onExit(ui::Button&) { ++exits; }
    };
    ui::NibRegistry::shared().registerOwnedNib<Panel>(
        "Panel", [](const std::shared_ptr<Panel>& owner) {
            auto root = ui::View::create({0, 0, 320, 480});
            auto exit = ui::Button::create({270, 10, 40, 40});
            exit->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
            root->addSubview(exit);
            // The owner is null when the nib is loaded on its own, as in loadNibNamed below, so
            // nothing is wired.
            if (owner) {
                owner->uiExit = exit;
                exit->addTarget(owner, &Panel::onExit, ui::ControlEvent::TouchUpInside);
            }
            return ui::NibRegistry::Objects{root};
        });
    auto panel = std::make_shared<Panel>();
    panel->setNibName("Panel");
    auto v = panel->view();
    ASSERT_FALSE(panel->uiExit.expired());
    EXPECT_TRUE(panel->uiExit.lock()->isDescendantOfView(*v));
    v->setFrame({0, 0, 375, 667});
    EXPECT_EQ(panel->uiExit.lock()->frame(), gfx::Rect(325, 10, 40, 40));
    panel->uiExit.lock()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->exits, 1);

    // Loaded without that owner, the nib makes the same views with nothing wired.
    auto bare = ui::NibRegistry::shared().loadNibNamed("Panel");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0]->subviews().size(), 1u);

    // A nib name that is not registered falls back to a plain view.
    auto missing = std::make_shared<Panel>();
    missing->setNibName("Nothing");
    foundation::LogCapture capture;
    // An unregistered nib name gives a plain view with the default frame and logs exactly one
    // line.
    EXPECT_EQ(missing->view()->frame(), ui::Window::defaultFrame());
    EXPECT_EQ(capture.lines().size(), 1u);
    ui::NibRegistry::resetShared();
}

// Hiding the bar without animation is stored and reported at once.
TEST_F(ControllerTest, NavigationBarHiddenIsRemembered) {
    auto nav = ui::NavigationController::create(make("A"));
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

}  // namespace
