/*
 * Builds and reads the one-key result object that payment callbacks receive.
 */
#include "platform/services/alipay/PaymentResult.h"

namespace services::alipay {

nlohmann::json PaymentResult::make(const std::string& status) {
    return nlohmann::json{{"status", status}};
}

bool PaymentResult::isCompleted(const nlohmann::json& result) {
    if (!result.is_object())
        return false;
    auto status = result.find("status");
    // A status of another type, such as a number, fails the check.
    return status != result.end() && status->is_string() && *status == kCompleted;
}

}  // namespace services::alipay
