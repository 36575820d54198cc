/*
 * Checks that popToRootViewControllerAnimated returns the popped screens at once but runs its
 * completion only after the animated transition ends. At that point the root must be on top and
 * the popped screens released. A second call with nothing to pop still runs its completion, but
 * later from the run loop and not inside the call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/ui/ControllerTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

TEST(NavigationCompletionTest, PopToRootRunsItsCompletionOnceTheScreensHaveGone) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto log = std::make_shared<Strings>();
    auto root = RecordingController::create("A", log);
    auto nav = ui::NavigationController::create(root);
    auto window = ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto b = RecordingController::create("B", log);
    nav->pushViewController(b, false);
    nav->pushViewController(RecordingController::create("C", log), false);
    foundation::RunLoop::main().runDue();
    // b is then held only weakly, so the test can show that the navigation controller let go of
    // it; the returned vector is cleared below for the same reason.
    std::weak_ptr<ui::ViewController> weakB = b;
    b.reset();
    log->clear();

    bool topWasRoot = false;
    auto popped = nav->popToRootViewControllerAnimated(true, [&] {
        log->push_back("completion");
        topWasRoot = nav->topViewController() == root;
    });
    EXPECT_EQ(popped.size(), 2u);
    popped.clear();
    // On the manual clock, 0.1 s is still inside the animation, and a further 0.25 s (0.35 s in
    // all) passes its end. The completion must then be the last log line, after the root's
    // appearance entries.
    foundation::RunLoop::main().advance(0.1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "completion"), 0);
    foundation::RunLoop::main().advance(0.25);
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->back(), "completion") << "after the root appeared";
    EXPECT_TRUE(topWasRoot);
    EXPECT_TRUE(weakB.expired());

    // Nothing to pop: the completion still runs, from the loop.
    int runs = 0;
    EXPECT_TRUE(nav->popToRootViewControllerAnimated(true, [&] { ++runs; }).empty());
    EXPECT_EQ(runs, 0);
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(runs, 1);
    window.reset();
    foundation::RunLoop::resetMain();
}

}  // namespace
