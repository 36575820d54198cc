/*
 * Gives each simulator test a window, an optional navigation controller and a simulator, run on a
 * main run loop with a manual clock. show builds the window before the simulator; closeWindow
 * releases them in the reverse order. run returns only the output of one command line.
 */
#include "tests/sim/SimulatorFixture.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"

void SimulatorFixture::SetUp() {
    // A manual clock puts run-loop time under the tests' control.
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    ui::ProgressOverlay::resetShared();
}

void SimulatorFixture::TearDown() {
    closeWindow();
    ui::ProgressOverlay::resetShared();
    foundation::RunLoop::resetMain();
}

void SimulatorFixture::closeWindow() {
    // Alerts are dismissed first, then the simulator is released before the navigation controller
    // and the window.
    ui::AlertView::dismissAll();
    sim.reset();
    nav.reset();
    window.reset();
}

void SimulatorFixture::show(std::shared_ptr<ui::ViewController> root,
                            sim::SimulatorOptions options) {
    window = ui::Window::create();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    sim = makeSimulator(std::move(options));
}

void SimulatorFixture::showInNavigation(std::shared_ptr<ui::ViewController> root) {
    nav = ui::NavigationController::create(std::move(root));
    show(nav);
    sim->settle();
}

std::unique_ptr<sim::Simulator> SimulatorFixture::makeSimulator(sim::SimulatorOptions options) {
    auto made = std::make_unique<sim::Simulator>(out, std::move(options));
    // The lambda holds its own copy of the window pointer, so the simulator keeps that window even
    // if `window` is later replaced.
    made->setWindowSource([w = window] { return w; });
    return made;
}

std::string SimulatorFixture::run(const std::string& line, bool expectOk) {
    // Cleared so that the returned text holds only this line's output.
    out.str("");
    auto result = sim->runLine(line);
    EXPECT_EQ(result.ok, expectOk) << line << "\n" << out.str();
    return out.str();
}

bool SimulatorFixture::has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
