#pragma once

#include <optional>
#include <string>

// The payment a screen handed to a client library and waits for. Only the answer that carries
// back what that payment request alone held (its prepay identifier or order string) counts, and
// only once: a made-up answer, one for an earlier payment or a replay is logged and ignored.
class PendingPayment {
  public:
    // Waits for the answer to the payment named by `token`, in place of any earlier one.
    void start(const std::string& token);
    // Whether `answered` names the waiting payment; a match ends the wait. `provider` names the
    // answer's source in the log line of an ignored one.
    bool take(const std::optional<std::string>& answered, const char* provider);

  private:
    std::optional<std::string> token_;
};
