#pragma once

#include <optional>
#include <string>

#include "platform/services/wechat/Responses.h"

// A screen's pending WeChat authorisation: each request carries a fresh, unguessable state and
// only the answer carrying it is taken, so another application cannot hand in a code.
class WeChatAuth {
  public:
    // Asks the WeChat application for a code, replacing any pending request.
    void send();
    // The code of the answer to the pending request, which it ends. None for an answer of another
    // kind (the request stays pending), for one with another state (logged and ignored), and for
    // one without a code (`failedText` shown).
    std::optional<std::string> takeCode(const services::wechat::BaseResponse& response,
                                        const std::string& failedText);
    // The state the pending request was sent with; none when none is pending.
    const std::optional<std::string>& state() const { return state_; }

  private:
    std::optional<std::string> state_;
};
