#pragma once

#include <cstdint>
#include <memory>

namespace foundation {

// Time source of the run loop: wall-clock seconds (what the user sees, may jump) and a
// monotonic time (what timers use, never jumps).
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t wallSeconds() const = 0;  // whole seconds since 1970
    virtual double monotonic() const = 0;          // seconds since an arbitrary start
    virtual bool isManual() const { return false; }
};

class SystemClock : public Clock {
public:
    std::int64_t wallSeconds() const override;
    double monotonic() const override;
};

// Tests move time by hand: advance() moves both clocks, setWallSeconds() only the wall clock,
// as a user changing the device clock does.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t wallStart = 1700000000, double monotonicStart = 1000.0);
    std::int64_t wallSeconds() const override;
    double monotonic() const override;
    bool isManual() const override { return true; }

    void advance(double seconds);
    void setWallSeconds(std::int64_t seconds);

private:
    double wall_;
    double mono_;
};

}  // namespace foundation
