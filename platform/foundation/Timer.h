#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace foundation {

class RunLoop;

// A one-shot or repeating timer of a run loop. The loop holds it until it is invalidated or,
// for a one-shot timer, until it has fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    void fire();        // runs the action now; the schedule does not move
    void invalidate();  // never runs again; the loop lets go of it
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireTime() const { return fireTime_; }  // monotonic time of the next run

private:
    friend class RunLoop;
    Timer(double interval, bool repeats, Action action);
    bool ownerGone() const;

    double interval_;
    bool repeats_;
    Action action_;
    bool valid_ = true;
    double fireTime_ = 0;
    std::uint64_t sequence_ = 0;
    bool hasOwner_ = false;
    std::weak_ptr<const void> owner_;
};

}  // namespace foundation
