/*
 * Runs a timer's action on `fire` unless the timer is invalid, or it has an owner and that owner
 * has expired, in which case it is invalidated.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoop.h"

namespace foundation {

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(interval < 0 ? 0 : interval), repeats_(repeats), action_(std::move(action)) {}

bool Timer::ownerGone() const { return hasOwner_ && owner_.expired(); }

void Timer::fire() {
    if (!valid_) return;
    if (ownerGone()) {
        invalidate();
        return;
    }
    // Requires the timer to be held by a shared_ptr. The extra reference keeps it alive while the
    // action runs, even if the action makes the loop let go of it.
    auto keep = shared_from_this();
    Action action = action_;  // the action may invalidate the timer
    if (action) action(*this);
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    action_ = nullptr;
}

}  // namespace foundation
