/*
 * Runs one thread's work. Each pass polls the watched descriptors, then alternates deferred calls
 * and due timers until neither has work left. Each timer holds a fire time on the loop's clock and
 * a sequence number that breaks ties, so timers due at the same time run in scheduling order. With
 * a manual clock, advance() steps the clock from one timer to the next, while runUntil() bounds
 * its wait in real time.
 */
#include "platform/foundation/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace foundation {

namespace {
// Made on first use; resetMain replaces it, and the old loop's destructor invalidates its timers.
std::unique_ptr<RunLoop>& mainLoop() {
    static std::unique_ptr<RunLoop> loop;
    return loop;
}
double realNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Guards against a deferred call that defers itself forever.
constexpr int kMaxPasses = 10000;
}  // namespace

RunLoop& RunLoop::main() {
    if (!mainLoop())
        mainLoop() = std::make_unique<RunLoop>();
    return *mainLoop();
}

void RunLoop::resetMain(std::shared_ptr<Clock> clock) {
    mainLoop() = std::make_unique<RunLoop>(clock);
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

RunLoop::~RunLoop() {
    for (auto& t : timers_)
        t->invalidate();
}

ManualClock* RunLoop::manualClock() {
    return clock_->isManual() ? static_cast<ManualClock*>(clock_.get()) : nullptr;
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Action action) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(action)));
    addTimer(timer);
    return timer;
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats,
                                              std::weak_ptr<const void> owner,
                                              Timer::Action action) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(action)));
    timer->hasOwner_ = true;
    timer->owner_ = std::move(owner);
    addTimer(timer);
    return timer;
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
    // The first firing is one interval from now on this loop's clock; a timer scheduled later with
    // the same fire time gets a higher sequence and runs after.
    timer->fireTime_ = clock_->monotonic() + timer->interval_;
    timer->sequence_ = nextSequence_++;
    timers_.push_back(timer);
}

void RunLoop::defer(std::function<void()> call) {
    deferred_.push_back(std::move(call));
}

RunLoop::WatchId RunLoop::watch(int fd, int events, WatchCallback callback) {
    WatchId id = nextWatch_++;
    watches_[id] = Watch{fd, events, std::move(callback)};
    return id;
}

void RunLoop::setEvents(WatchId id, int events) {
    auto it = watches_.find(id);
    if (it != watches_.end())
        it->second.events = events;
}

void RunLoop::unwatch(WatchId id) {
    watches_.erase(id);
}

bool RunLoop::runDeferred() {
    if (deferred_.empty())
        return false;
    std::deque<std::function<void()>> batch;
    // Swapping the queue out means calls deferred while this batch runs wait for the next pass.
    batch.swap(deferred_);
    for (auto& call : batch) {
        if (call)
            call();
    }
    return true;
}

double RunLoop::nextTimerTime() {
    double next = std::numeric_limits<double>::infinity();
    for (auto& t : timers_) {
        if (t->valid_)
            next = std::min(next, t->fireTime_);
    }
    return next;
}

bool RunLoop::runDueTimers() {
    // Drop timers that are done before picking the due ones.
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->valid_; });
    double now = clock_->monotonic();
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : timers_) {
        if (t->fireTime_ <= now)
            due.push_back(t);
    }
    if (due.empty())
        return false;
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->fireTime_ != b->fireTime_ ? a->fireTime_ < b->fireTime_
                                            : a->sequence_ < b->sequence_;
    });
    for (auto& t : due) {
        // An earlier timer's action may have invalidated this one.
        if (!t->valid_)
            continue;
        if (t->repeats_) {
            // Rescheduled before firing, so the action can still invalidate it. Example: interval
            // 2, fire time 10, now 15: 12 is already past, so the next firing is 17. An interval
            // of zero or less steps 1 ms instead.
            double step = t->interval_ > 0 ? t->interval_ : 0.001;
            t->fireTime_ += step;
            if (t->fireTime_ <= now)
                t->fireTime_ = now + step;  // a late timer does not catch up
        }
        t->fire();
        if (!t->repeats_)
            t->invalidate();
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->valid_; });
    return true;
}

void RunLoop::pollDescriptors(double waitSeconds) {
    if (watches_.empty()) {
        if (waitSeconds > 0) {
            struct timespec ts;
            ts.tv_sec = static_cast<time_t>(waitSeconds);
            // Example: 1.25 s sleeps 1 s and 250000000 ns.
            ts.tv_nsec = static_cast<long>((waitSeconds - std::floor(waitSeconds)) * 1e9);
            nanosleep(&ts, nullptr);
        }
        return;
    }
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    for (auto& [id, w] : watches_) {
        short ev = 0;
        if (w.events & Readable)
            ev |= POLLIN;
        if (w.events & Writable)
            ev |= POLLOUT;
        fds.push_back(pollfd{w.fd, ev, 0});
        ids.push_back(id);
    }
    // Rounded up so that a wait of 0.0004 s becomes 1 ms rather than a 0 ms poll that returns at
    // once.
    int timeoutMs = waitSeconds <= 0 ? 0 : static_cast<int>(std::ceil(waitSeconds * 1000.0));
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n <= 0)
        return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0)
            continue;
        auto it = watches_.find(ids[i]);  // an earlier callback may have removed it
        if (it == watches_.end())
            continue;
        int events = 0;
        // A hangup or an error is reported as Readable, so the next read sees the end or the
        // error; an error also reports Writable.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            events |= Readable;
        if (fds[i].revents & (POLLOUT | POLLERR))
            events |= Writable;
        // Copied so the callback stays alive even if it unwatches its own id while running.
        WatchCallback cb = it->second.callback;
        if (cb)
            cb(events);
    }
}

void RunLoop::runDue() {
    pollDescriptors(0);
    runDueWork();
}

void RunLoop::runDueWork() {
    // A pass continues only if it ran something; kMaxPasses bounds work that keeps rescheduling
    // itself.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool worked = runDeferred();
        worked = runDueTimers() || worked;
        if (!worked)
            break;
    }
}

bool RunLoop::hasDueWork() {
    return !deferred_.empty() || nextTimerTime() <= clock_->monotonic();
}

double RunLoop::secondsUntilNextTimer() {
    return nextTimerTime() - clock_->monotonic();
}

void RunLoop::runOnce(double maxWaitSeconds) {
    double wait = std::max(0.0, maxWaitSeconds);
    if (hasDueWork()) {
        wait = 0;
    } else if (!clock_->isManual()) {
        // With a real clock the wait ends at the next timer; with a manual clock timers move only
        // through advance(), so the full wait applies.
        wait = std::min(wait, std::max(0.0, nextTimerTime() - clock_->monotonic()));
    }
    // One poll per pass: what it found is dispatched, so the due work follows at once.
    pollDescriptors(wait);
    runDueWork();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double realLimitSeconds) {
    // Measured on the real clock even when the loop's own clock is manual.
    double deadline = realNow() + realLimitSeconds;
    // The descriptors are polled by the first pass below, not here as well: a system call
    // saved on every short wait. At least one pass polls them, however short the limit.
    runDueWork();
    bool polled = false;
    while (!predicate()) {
        double left = deadline - realNow();
        // Returning only after a poll makes sure the descriptors are checked at least once, even
        // with a limit of zero.
        if (left <= 0 && polled)
            return false;
        // Each wait lasts at most 50 ms, so the predicate is checked again soon.
        runOnce(std::min(left, 0.05));
        polled = true;
    }
    return true;
}

void RunLoop::advance(double seconds) {
    ManualClock* manual = manualClock();
    if (!manual) {
        runDue();
        return;
    }
    // Example: clock at 5, advance(3), timers due at 6 and 7: the clock stops at 6, then at 7,
    // running each timer, then moves the last second to 8.
    double target = manual->monotonic() + seconds;
    runDue();
    for (int pass = 0; pass < 10000000; ++pass) {
        double next = nextTimerTime();
        if (next > target)
            break;
        double step = next - manual->monotonic();
        if (step > 0)
            manual->advance(step);
        runDue();
    }
    double rest = target - manual->monotonic();
    if (rest > 0)
        manual->advance(rest);
    runDue();
}

void RunLoop::run() {
    // Cleared on entry, so a stop() made before run() does not end it.
    stopped_ = false;
    while (!stopped_)
        runOnce(1.0);
}

void RunLoop::stop() {
    stopped_ = true;
}

}  // namespace foundation
