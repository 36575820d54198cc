/*
 * Counts wrong passwords per account in a map of records, timed by an injectable clock that falls
 * back to wall-clock seconds.
 */
#include "devserver/SignInGuard.h"

#include <algorithm>
#include <chrono>

namespace devserver {

namespace {

std::int64_t guardWallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SignInGuard::SignInGuard(Now now) {
    setClock(std::move(now));
}

void SignInGuard::setClock(Now now) {
    now_ = now ? std::move(now) : guardWallSeconds;
}

std::int64_t SignInGuard::heldFor(const std::string& account) const {
    auto it = records_.find(account);
    if (it == records_.end())
        return 0;
    return std::max<std::int64_t>(0, it->second.heldUntil - now_());
}

void SignInGuard::failed(const std::string& account) {
    const std::int64_t now = now_();
    // Sweeps only when the map reaches the threshold, then sets it to twice what survived, at
    // least 64: 64 records leaving 54 give 108.
    if (records_.size() >= nextSweep_) {
        forgetStale();
        nextSweep_ = std::max<std::size_t>(64, records_.size() * 2);
    }
    Record& record = records_[account];
    // The window runs from the latest failure, so failures spaced less than fifteen minutes apart
    // keep adding up.
    if (now - record.lastFailure >= kWindow)
        record.failures = 0;
    record.lastFailure = now;
    if (++record.failures >= kMaxFailures) {
        // The count restarts with the hold, so after it ends five more failures are needed.
        record.failures = 0;
        record.heldUntil = now + kHold;
    }
}

void SignInGuard::clear(const std::string& account) {
    records_.erase(account);
}

void SignInGuard::forgetStale() {
    const std::int64_t now = now_();
    std::erase_if(records_, [now](const auto& entry) {
        const Record& r = entry.second;
        return r.heldUntil <= now && now - r.lastFailure >= kWindow;
    });
}

}  // namespace devserver
