#include "devserver/VerificationCodes.h"

#include <chrono>
#include <random>

namespace devserver {

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string randomCode() {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 6; ++i)
        code += static_cast<char>('0' + digit(engine));
    return code;
}

}  // namespace

VerificationCodes::VerificationCodes(Now now) : now_(now ? std::move(now) : systemSeconds) {}

const std::string& VerificationCodes::issue(const std::string& mobile) {
    auto& entry = codes_[mobile];
    entry = Entry{{randomCode(), now_()}, false};
    return entry.sent.code;
}

VerificationCodes::Check VerificationCodes::check(const std::string& mobile,
                                                  const std::string& code) const {
    auto it = codes_.find(mobile);
    if (it == codes_.end() || it->second.used)
        return Check::None;
    if (it->second.sent.code != code)
        return Check::Wrong;
    if (now_() - it->second.sent.sentAt >= kLifetime)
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
