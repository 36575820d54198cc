/*
 * Checks RunLoop, mostly on a ManualClock, where timers come due only when the test moves time
 * with the loop's advance, plus a few tests on real time. Timers run in order of due time and then
 * of creation. A repeating timer fires once per interval. A timer stops when it is invalidated or
 * when its owner is gone. Deferred calls run after the current one, in order. Readiness of file
 * descriptors is delivered to their watchers, and the process-wide main loop can be replaced along
 * with its clock.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

using foundation::ManualClock;
using foundation::RunLoop;
using foundation::Timer;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    // Each test gets a fresh manual clock and a loop on that clock; order records which actions
    // ran.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    RunLoop loop{clock};
    std::vector<std::string> order;
};

TEST_F(RunLoopTest, TimersRunInDueOrderThenCreationOrder) {
    // Timers b and c share the due time 2.0, so only creation order can put b before c.
    loop.scheduleTimer(2.0, false, [&](Timer&) { order.push_back("b"); });
    loop.scheduleTimer(1.0, false, [&](Timer&) { order.push_back("a"); });
    loop.scheduleTimer(2.0, false, [&](Timer&) { order.push_back("c"); });
    loop.advance(0.5);
    EXPECT_TRUE(order.empty());
    // Time reaches 2.5, past every due time, so all three timers run within this one call.
    loop.advance(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalAcrossALongAdvance) {
    int ticks = 0;
    auto t = loop.scheduleTimer(1.0, true, [&](Timer&) { ++ticks; });
    // 100 seconds at a 1-second interval gives 100 firings, not a single catch-up firing.
    loop.advance(100.0);
    EXPECT_EQ(ticks, 100);
    t->invalidate();
    // After invalidation, advancing time fires nothing and the loop no longer counts the timer.
    loop.advance(10.0);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, FireRunsOnceWithoutMovingTheSchedule) {
    int ticks = 0;
    auto t = loop.scheduleTimer(1.0, true, [&](Timer&) { ++ticks; });
    double due = t->fireTime();
    // fire runs the action now but leaves the due time alone, so the scheduled firing at 1.0 still
    // happens.
    t->fire();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t->fireTime(), due);
    loop.advance(1.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, TimerCanInvalidateItselfFromItsAction) {
    int ticks = 0;
    loop.scheduleTimer(1.0, true, [&](Timer& t) {
        // Invalidating from inside the action stops the repeats even though ten intervals pass.
        if (++ticks == 3) t.invalidate();
    });
    loop.advance(10.0);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresEvenByFire) {
    int ticks = 0;
    auto t = loop.scheduleTimer(1.0, false, [&](Timer&) { ++ticks; });
    t->invalidate();
    t->fire();
    loop.advance(5.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(t->isValid());
}

TEST_F(RunLoopTest, OwnedTimerStopsWhenOwnerIsGone) {
    int ticks = 0;
    auto owner = std::make_shared<int>(1);
    loop.scheduleTimer(1.0, true, owner, [&](Timer&) { ++ticks; });
    loop.advance(2.0);
    EXPECT_EQ(ticks, 2);
    // Once the last reference to the owner is dropped, the timer neither fires nor stays counted,
    // so the loop does not keep the owner alive.
    owner.reset();
    loop.advance(5.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, DeferredCallsRunAfterTheCurrentCallInOrder) {
    loop.defer([&] {
        order.push_back("first");
        // A call deferred while deferred calls are running goes after those already queued, which
        // is why "nested" comes last.
        loop.defer([&] { order.push_back("nested"); });
        order.push_back("first-end");
    });
    loop.defer([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty());
    // Nothing runs when defer is called; runDue runs the queue.
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first-end", "second", "nested"}));
}

TEST_F(RunLoopTest, WallClockChangeDoesNotMoveTimers) {
    int ticks = 0;
    loop.scheduleTimer(10.0, false, [&](Timer&) { ++ticks; });
    // Moving wall time an hour ahead, and later back to zero, neither fires nor delays the timer,
    // because timers follow monotonic time only.
    clock->setWallSeconds(clock->wallSeconds() + 3600);
    loop.runDue();
    EXPECT_EQ(ticks, 0);
    clock->setWallSeconds(0);
    loop.advance(10.0);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RunLoopTest, ReadinessOfAPipeIsDelivered) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int seen = 0;
    auto id = loop.watch(fds[0], RunLoop::Readable, [&](int events) {
        seen |= events;
        char c;
        // Reading the byte empties the pipe, so readiness is not reported again.
        ASSERT_EQ(read(fds[0], &c, 1), 1);
    });
    // Before anything is written the read end is not ready, so runDue delivers nothing.
    loop.runDue();
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(loop.runUntil([&] { return seen != 0; }, 5.0));
    EXPECT_TRUE(seen & RunLoop::Readable);

    int writable = 0;
    // The write end of a pipe with room in it is ready at once.
    auto wid = loop.watch(fds[1], RunLoop::Writable, [&](int events) { writable |= events; });
    EXPECT_TRUE(loop.runUntil([&] { return writable != 0; }, 5.0));
    // Both watches are removed before the descriptors are closed.
    loop.unwatch(wid);
    loop.unwatch(id);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterTheRealTimeLimit) {
    // The limit is in real time: the manual clock never moves here, yet runUntil gives up after
    // 0.05 seconds.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
}

TEST(RunLoopRealClock, TimerFiresAfterRealWait) {
    RunLoop loop;
    bool fired = false;
    loop.scheduleTimer(0.02, false, [&](Timer&) { fired = true; });
    // Built without a clock, the loop runs on real time, so the timer fires after about 0.02
    // seconds of waiting.
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 5.0));
}

TEST(RunLoopRealClock, StopEndsRun) {
    RunLoop loop;
    // run returns only once stop is called, so reaching SUCCEED shows that it did.
    loop.scheduleTimer(0.01, false, [&](Timer&) { loop.stop(); });
    loop.run();
    SUCCEED();
}

TEST(RunLoopMain, ResetGivesAFreshLoopWithTheClock) {
    auto clock = std::make_shared<ManualClock>();
    // resetMain replaces the main loop; manualClock reports the ManualClock it was given, and null
    // after a reset without one.
    RunLoop::resetMain(clock);
    EXPECT_EQ(RunLoop::main().manualClock(), clock.get());
    RunLoop::resetMain();
    EXPECT_EQ(RunLoop::main().manualClock(), nullptr);
}

}  // namespace
