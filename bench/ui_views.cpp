/*
 * Times two UI workloads on a main run loop driven by a manual clock: building and laying out a
 * screen held by constraints, and animated push/pop on a shown navigation stack. Screens are
 * counted in a static number that the private constructor raises and the destructor lowers.
 * Because create() is the way to make a screen, every screen made is counted, and counters report
 * the count before, after and at its peak.
 */
#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// Counts live screens so that a leak across push/pop cycles shows as a number.
class CountedScreen : public ui::ViewController {
  public:
    // Holds screens made minus screens destroyed, so each pushed screen adds one while it lives.
    static inline long live = 0;
    static std::shared_ptr<CountedScreen> create() {
        return std::shared_ptr<CountedScreen>(new CountedScreen());
    }
    ~CountedScreen() override { --live; }
    void loadView() override {
        ui::ViewController::loadView();
        auto title = ui::Label::create({0, 20, 375, 44});
        title->setText("详情");
        view()->addSubview(title);
        auto back = ui::Button::create({0, 20, 44, 44});
        back->addTarget(this, &CountedScreen::onBack, ui::ControlEvent::TouchUpInside);
        view()->addSubview(back);
    }
    void onBack() {
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
    }

  private:
    CountedScreen() { ++live; }
};

// A screen of 200 subviews (rows of a label and a button), laid out with constraints.
void BM_BuildAndLayoutScreen(benchmark::State& state) {
    using A = ui::LayoutConstraint::Attribute;
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    for (auto _ : state) {
        auto root = ui::View::create(ui::Window::defaultFrame());
        std::shared_ptr<ui::View> previous;
        for (int i = 0; i < 100; ++i) {
            auto label = ui::Label::create({0, 0, 200, 20});
            label->setText("第" + std::to_string(i) + "行");
            auto button = ui::Button::create({0, 0, 60, 20});
            button->setTitle("选择");
            root->addSubview(label);
            root->addSubview(button);
            root->addConstraint(ui::LayoutConstraint::create(label, A::Left, root, A::Left, 1, 15));
            // The first label has no top constraint and keeps its frame's y of 0; each later one
            // sits 4 below the previous, which stacks the 100 labels in a column.
            if (previous)
                root->addConstraint(
                    ui::LayoutConstraint::create(label, A::Top, previous, A::Bottom, 1, 4));
            // A constant of -15 keeps the button's right edge 15 inside the root's, matching the
            // label's 15 on the left.
            root->addConstraint(
                ui::LayoutConstraint::create(button, A::Right, root, A::Right, 1, -15));
            root->addConstraint(
                ui::LayoutConstraint::create(button, A::CenterY, label, A::CenterY, 1, 0));
            previous = label;
        }
        root->layoutIfNeeded();
        // The last subview is the last button, and reading its frame keeps the layout's result in
        // use.
        benchmark::DoNotOptimize(root->subviews().back()->frame());
    }
    state.counters["views"] = 200;
}
BENCHMARK(BM_BuildAndLayoutScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 10,000 animated push/pop cycles on a shown navigation stack; the live screen count must be
// the same before and after.
void BM_PushPopCycles(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto window = ui::Window::create();
    auto nav = ui::NavigationController::create(CountedScreen::create());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto& loop = foundation::RunLoop::main();
    // Runs work already due, so the first screen is shown before the count is taken.
    loop.runDue();
    long before = CountedScreen::live;
    long peak = before;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            nav->pushViewController(CountedScreen::create(), true);
            // Each step gets 0.3 on the manual clock rather than real time, and the peak is read
            // while the pushed screen is on the stack.
            loop.advance(0.3);
            peak = std::max(peak, CountedScreen::live);
            nav->popViewControllerAnimated(true);
            loop.advance(0.3);
        }
    }
    state.counters["live_before"] = static_cast<double>(before);
    state.counters["live_after"] = static_cast<double>(CountedScreen::live);
    state.counters["live_peak"] = static_cast<double>(peak);
    // As an iteration-invariant rate, this is 10,000 times the iterations divided by the time, so
    // it reads as cycles per second.
    state.counters["cycles"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PushPopCycles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
