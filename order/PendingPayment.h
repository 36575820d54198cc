#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The payments a screen handed to the client libraries and waits for. An answer counts only
// when it comes from the library a payment went to and carries back what that payment request
// alone held (its prepay identifier or order string), and only once. The user may start one
// payment and then another (switching wallets) before either answers: each stays awaited until
// the order is paid. A made-up answer, one for another screen's payment or a replay is logged
// and ignored.
class PendingPayment {
  public:
    // Waits for the answer to the payment named by `token` at `provider`, beside any earlier one.
    void start(const std::string& provider, const std::string& token);
    // Whether `answered` names a payment waiting at `provider`; a match ends that wait.
    bool take(const std::string& provider, const std::optional<std::string>& answered);
    // The order is paid: no later answer counts.
    void endAll();

  private:
    std::vector<std::pair<std::string, std::string>> waiting_;  // provider, token
};
