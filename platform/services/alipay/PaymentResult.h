#pragma once

#include <nlohmann/json.hpp>

namespace services::alipay {

// The result dictionary a payment's callbacks receive: {"status": <one of the statuses below>}.
class PaymentResult {
  public:
    static constexpr const char* kCompleted = "completed";
    static constexpr const char* kFailed = "failed";
    static constexpr const char* kCancelled = "cancelled";

    static nlohmann::json make(const std::string& status);
    // Whether the result reports a completed payment; anything else (a missing or unknown
    // status included) is not one.
    static bool isCompleted(const nlohmann::json& result);
};

}  // namespace services::alipay
