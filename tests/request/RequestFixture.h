#pragma once

#include <gtest/gtest.h>

#include "common/ComObj.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

// A fresh application state per test, talking to a stub server: empty user defaults in a
// temporary folder, the manual clock, the overlay and the shared state object made anew.
class RequestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::UserDefaults::resetStandard(folder.path());
        pointAt(stub.port());
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        ui::ProgressOverlay::resetShared();
    }
    void TearDown() override {
        resetComObj();
        ui::ProgressOverlay::resetShared();
        foundation::RunLoop::resetMain();
        foundation::Settings::reset();
    }

    // The shared state object's client talks to this port from now on.
    void pointAt(int port) {
        foundation::Settings::reset();
        foundation::Settings::shared().set("serverHost", "127.0.0.1");
        foundation::Settings::shared().set("serverPort", std::to_string(port));
        resetComObj();
    }

    // Pumps the loop until the predicate holds, then a little longer so that a second block
    // would show.
    void pumpUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(done, 10.0));
        foundation::RunLoop::main().runUntil([] { return false; }, 0.05);
    }

    ui::ProgressOverlay& overlay() { return ui::ProgressOverlay::shared(); }

    foundation::LogCapture quiet;  // the request log stays out of the test output
    testsupport::TempFolder folder;
    testsupport::StubServer stub;
};
