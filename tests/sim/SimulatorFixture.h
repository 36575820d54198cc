#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"

// A simulator over a window of the test's own, on a manual clock, with what it printed at hand.
class SimulatorFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The first steps of TearDown, for a test with more to reset once the window is gone.
    void closeWindow();

    // Shows `root` in a new key window and points a new simulator at it.
    void show(std::shared_ptr<ui::ViewController> root, sim::SimulatorOptions options = {});
    // Shows `root` as the first screen of a navigation stack (`nav`), settled.
    void showInNavigation(std::shared_ptr<ui::ViewController> root);
    // A simulator writing to `out` over the window.
    std::unique_ptr<sim::Simulator> makeSimulator(sim::SimulatorOptions options);

    // The output of one line; fails the test when the line's success is not `expectOk`.
    std::string run(const std::string& line, bool expectOk = true);
    static bool has(const std::string& text, const std::string& part);

    std::ostringstream out;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::unique_ptr<sim::Simulator> sim;
};
