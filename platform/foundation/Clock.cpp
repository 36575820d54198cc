/*
 * Implements the real clock on the standard system and steady clocks, and a hand-driven clock kept
 * as two doubles that tests move directly.
 */
#include "platform/foundation/Clock.h"

#include <chrono>
#include <cmath>

namespace foundation {

std::int64_t SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::monotonic() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(std::int64_t wallStart, double monotonicStart)
    : wall_(static_cast<double>(wallStart)), mono_(monotonicStart) {}

// Fractional advances accumulate, and floor rounds down. For example, 1700000000 plus 0.6 twice
// reads 1700000001.
std::int64_t ManualClock::wallSeconds() const { return static_cast<std::int64_t>(std::floor(wall_)); }

double ManualClock::monotonic() const { return mono_; }

void ManualClock::advance(double seconds) {
    wall_ += seconds;
    mono_ += seconds;
}

// Leaves the monotonic time alone, so timers see no jump.
void ManualClock::setWallSeconds(std::int64_t seconds) { wall_ = static_cast<double>(seconds); }

}  // namespace foundation
