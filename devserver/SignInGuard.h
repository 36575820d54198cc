#pragma once

// Wrong passwords per account: after five within fifteen minutes the account takes no password
// for fifteen minutes, the right one included, so that passwords cannot be tried without end.
// An account is a user, or the name typed when it names nobody, so that unknown names are held
// the same way and the answers do not tell which names exist.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace devserver {

class SignInGuard {
  public:
    using Now = std::function<std::int64_t()>;  // wall-clock seconds

    static constexpr int kMaxFailures = 5;
    static constexpr std::int64_t kWindow = 15 * 60;  // failures older than this are forgotten
    static constexpr std::int64_t kHold = 15 * 60;

    explicit SignInGuard(Now now = nullptr);
    void setClock(Now now);

    // Seconds the account still takes no password; 0 when it may try.
    std::int64_t heldFor(const std::string& account) const;
    // A wrong password; the failure that reaches the limit starts the hold.
    void failed(const std::string& account);
    // The password was right, or the user proved the number: the count starts again.
    void clear(const std::string& account);
    // Accounts with a record kept: failures counted or a hold.
    std::size_t size() const { return records_.size(); }

  private:
    struct Record {
        int failures = 0;
        std::int64_t lastFailure = 0;
        std::int64_t heldUntil = 0;
    };
    // Forgets the records that neither hold nor count any more; at most once per doubling, so
    // that a stream of made-up names costs little.
    void forgetStale();

    Now now_;
    std::map<std::string, Record> records_;
    std::size_t nextSweep_ = 64;
};

}  // namespace devserver
