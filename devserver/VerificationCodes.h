#pragma once

// SMS verification codes of the stand-in server: one code per mobile number, the last one
// sent, valid for ten minutes until a registration, reset or number change uses it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace devserver {

class VerificationCodes {
  public:
    using Now = std::function<std::int64_t()>;  // wall-clock seconds
    enum class Check { Ok, None, Wrong, Expired };

    static constexpr std::int64_t kLifetime = 600;

    explicit VerificationCodes(Now now = nullptr);

    // A new random six-digit code for the number; it replaces an earlier one.
    const std::string& issue(const std::string& mobile);
    Check check(const std::string& mobile, const std::string& code) const;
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
    };

    Now now_;
    std::map<std::string, Entry> codes_;
};

}  // namespace devserver
