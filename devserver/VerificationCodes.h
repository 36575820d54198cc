#pragma once

// SMS verification codes of the stand-in server: one code per mobile number, the last one
// sent, valid for ten minutes until a registration, reset or number change uses it. A code is
// void after five wrong tries, and a number gets one code a minute, so that six digits cannot
// be found by trying them all.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace devserver {

class VerificationCodes {
  public:
    using Now = std::function<std::int64_t()>;  // wall-clock seconds
    enum class Check { Ok, None, Wrong, Expired, TooManyTries };

    static constexpr std::int64_t kLifetime = 600;
    // The screens count down 100 s before they offer a resend.
    static constexpr std::int64_t kResendInterval = 60;
    static constexpr int kMaxWrongTries = 5;

    explicit VerificationCodes(Now now = nullptr);

    // Seconds until the number may be sent a new code; 0 when it may now.
    std::int64_t resendWait(const std::string& mobile) const;
    // A new unpredictable six-digit code for the number; it replaces an earlier one.
    const std::string& issue(const std::string& mobile);
    // A wrong code counts against the number's code; the last allowed wrong try and every try
    // after it answer TooManyTries.
    Check check(const std::string& mobile, const std::string& code);
    // A used code cannot be used again.
    void consume(const std::string& mobile);

    struct Sent {
        std::string code;
        std::int64_t sentAt = 0;
    };
    // The last code sent to the number (used or not), as the phone's inbox shows it.
    std::optional<Sent> lastSent(const std::string& mobile) const;

  private:
    struct Entry {
        Sent sent;
        bool used = false;
        int wrongTries = 0;
    };

    Now now_;
    std::map<std::string, Entry> codes_;
};

}  // namespace devserver
