#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

namespace foundation {

// The main loop: file-descriptor watchers, timers and deferred calls, all on one thread.
// It never blocks past the next due timer. With a manual clock, timers move only when the
// clock does (advance()), while file descriptors are still really polled.
class RunLoop {
  public:
    enum Event { Readable = 1, Writable = 2 };
    using WatchId = std::uint64_t;
    using WatchCallback = std::function<void(int events)>;

    static RunLoop& main();
    static void resetMain(std::shared_ptr<Clock> clock = nullptr);  // a fresh main loop (tests)

    explicit RunLoop(std::shared_ptr<Clock> clock = nullptr);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() { return *clock_; }
    std::shared_ptr<Clock> clockPtr() const { return clock_; }
    ManualClock* manualClock();  // none with a real clock
    // Expires when this loop is destroyed: lets a user of the loop tell that it is gone.
    std::weak_ptr<const void> lifetime() const { return alive_; }

    // Timers. The owned form stops for good once its owner is gone.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Action action);
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats,
                                         std::weak_ptr<const void> owner, Timer::Action action);
    // Runs after the current call returns, on the next pass of the loop.
    void defer(std::function<void()> call);

    WatchId watch(int fd, int events, WatchCallback callback);
    void setEvents(WatchId id, int events);
    void unwatch(WatchId id);

    // Runs deferred calls and due timers, and dispatches ready descriptors, without waiting.
    void runDue();
    // Waits at most maxWait seconds (real time) for a descriptor or the next timer, then runs.
    void runOnce(double maxWaitSeconds);
    // Runs until the predicate holds (true) or the real-time limit passes (false).
    bool runUntil(const std::function<bool()>& predicate, double realLimitSeconds);
    // Manual clock only: moves time forward, running every timer at its own due time in order.
    void advance(double seconds);
    void run();  // until stop()
    void stop();

    std::size_t timerCount() const { return timers_.size(); }
    bool hasDueWork();
    // Seconds of this loop's clock until the next timer falls due (0 or less: due now);
    // infinity when no timer is scheduled.
    double secondsUntilNextTimer();

  private:
    struct Watch {
        int fd;
        int events;
        WatchCallback callback;
    };

    void addTimer(const std::shared_ptr<Timer>& timer);
    bool runDeferred();
    bool runDueTimers();
    // Deferred calls and due timers, until neither has work left.
    void runDueWork();
    void pollDescriptors(double waitSeconds);
    double nextTimerTime();

    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::deque<std::function<void()>> deferred_;
    std::map<WatchId, Watch> watches_;
    WatchId nextWatch_ = 1;
    std::uint64_t nextSequence_ = 1;
    bool stopped_ = false;
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

}  // namespace foundation
