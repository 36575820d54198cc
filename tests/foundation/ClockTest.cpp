/*
 * Checks that a manual clock's advance moves wall and monotonic time together while setting wall
 * time moves only wall time, and that the system clock reads a current time and never runs
 * backwards.
 */
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

using foundation::ManualClock;
using foundation::SystemClock;

TEST(ManualClock, AdvanceMovesBothClocks) {
    ManualClock c(1000, 5.0);
    c.advance(2.5);
    // Wall time is kept in whole seconds, so 1000 plus 2.5 reads as 1002.
    EXPECT_EQ(c.wallSeconds(), 1002);
    EXPECT_DOUBLE_EQ(c.monotonic(), 7.5);
}

TEST(ManualClock, WallClockMovesAloneBothWays) {
    ManualClock c(1000, 5.0);
    c.setWallSeconds(500);
    EXPECT_EQ(c.wallSeconds(), 500);
    EXPECT_DOUBLE_EQ(c.monotonic(), 5.0);
    c.setWallSeconds(2000);
    c.advance(1);
    EXPECT_EQ(c.wallSeconds(), 2001);
    EXPECT_DOUBLE_EQ(c.monotonic(), 6.0);
}

TEST(SystemClock, IsNearNowAndMonotonic) {
    SystemClock c;
    EXPECT_GT(c.wallSeconds(), 1600000000);
    double a = c.monotonic();
    double b = c.monotonic();
    EXPECT_LE(a, b);
}
