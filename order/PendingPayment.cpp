/*
 * Keeps the (provider, token) pairs a screen is waiting on: start adds one, take consumes one
 * matching answer, and endAll drops them all.
 */
#include "order/PendingPayment.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/foundation/Log.h"

void PendingPayment::start(const std::string& provider, const std::string& token) {
    // An empty token could be matched by anyone's answer: nothing waits for it.
    if (token.empty())
        return;
    const std::pair<std::string, std::string> payment{provider, token};
    // Starting the same pair again keeps a single entry, so one answer clears it.
    if (std::find(waiting_.begin(), waiting_.end(), payment) == waiting_.end())
        waiting_.push_back(payment);
}

bool PendingPayment::take(const std::string& provider, const std::optional<std::string>& answered) {
    // An absent answer can match nothing and falls through to the log line.
    auto it = answered ? std::find(waiting_.begin(), waiting_.end(),
                                   std::pair<std::string, std::string>{provider, *answered})
                       : waiting_.end();
    if (it == waiting_.end()) {
        foundation::logLine(
            fmt::format("{} answer for no payment of this screen ignored", provider));
        return false;
    }
    // Erasing the entry makes an identical second answer miss, so a replay returns false.
    waiting_.erase(it);
    return true;
}

void PendingPayment::endAll() {
    waiting_.clear();
}
