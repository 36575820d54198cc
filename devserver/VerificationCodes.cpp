/*
 * Keeps one entry per mobile number, holding the last code sent with its time, a used flag and a
 * wrong-try count, read against an injectable seconds clock. Callers check a code and then consume
 * it as a separate step.
 */
#include "devserver/VerificationCodes.h"

#include <algorithm>
#include <chrono>

#include "devserver/PasswordDigest.h"

namespace devserver {

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

VerificationCodes::VerificationCodes(Now now) : now_(now ? std::move(now) : systemSeconds) {}

std::int64_t VerificationCodes::resendWait(const std::string& mobile) const {
    auto it = codes_.find(mobile);
    if (it == codes_.end())
        return 0;
    // Example: sent at 1000 and asked at 1030, the wait is 30 s.
    const std::int64_t next = it->second.sent.sentAt + kResendInterval;
    return std::max<std::int64_t>(0, next - now_());
}

const std::string& VerificationCodes::issue(const std::string& mobile) {
    auto& entry = codes_[mobile];
    // Replacing the whole entry also clears the used flag and the wrong-try count.
    entry = Entry{{randomDigits(6), now_()}, false, 0};
    return entry.sent.code;
}

VerificationCodes::Check VerificationCodes::check(const std::string& mobile,
                                                  const std::string& code) {
    auto it = codes_.find(mobile);
    if (it == codes_.end() || it->second.used)
        return Check::None;
    Entry& entry = it->second;
    // Tries are checked before the code, and expiry only after a match, so a wrong code counts
    // even when expired and the right one after five wrong tries is still refused.
    if (entry.wrongTries >= kMaxWrongTries)
        return Check::TooManyTries;
    if (entry.sent.code != code)
        return ++entry.wrongTries >= kMaxWrongTries ? Check::TooManyTries : Check::Wrong;
    if (now_() - entry.sent.sentAt >= kLifetime)
        return Check::Expired;
    return Check::Ok;
}

void VerificationCodes::consume(const std::string& mobile) {
    auto it = codes_.find(mobile);
    if (it != codes_.end())
        it->second.used = true;
}

std::optional<VerificationCodes::Sent> VerificationCodes::lastSent(
    const std::string& mobile) const {
    auto it = codes_.find(mobile);
    if (it == codes_.end())
        return std::nullopt;
    return it->second.sent;
}

}  // namespace devserver
