#include "order/PendingPayment.h"

#include <fmt/format.h>

#include "platform/foundation/Log.h"

void PendingPayment::start(const std::string& token) {
    // An empty token could be matched by anyone's answer: nothing waits for it.
    if (token.empty())
        token_.reset();
    else
        token_ = token;
}

bool PendingPayment::take(const std::optional<std::string>& answered, const char* provider) {
    if (!token_ || answered != token_) {
        foundation::logLine(
            fmt::format("{} answer for no payment of this screen ignored", provider));
        return false;
    }
    token_.reset();
    return true;
}
