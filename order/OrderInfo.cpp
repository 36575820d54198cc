/*
 * Reads fields of the order record leniently: a missing, mistyped or out-of-range value falls back
 * to 0 or to an empty array, so callers never have to check the record's shape first.
 */
#include "order/OrderInfo.h"

#include <cmath>
#include <cstdlib>

#include "common/ComFormat.h"
#include "common/ComValue.h"

namespace orderinfo {

int orderType(const nlohmann::json& record) {
    return record.is_object() && record.contains("seat") ? 0 : 1;
}

double yuanValue(const nlohmann::json& value) {
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return 0;
    const std::string& text = value.get_ref<const std::string&>();
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod skips leading blanks, so " 12.5 " reads 12.5, while "12.5元" fails the trailing check
    // below and reads 0.
    double parsed = std::strtod(begin, &end);
    if (end == begin)
        return 0;
    // Trailing blanks are allowed; anything else makes the text no number.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || !std::isfinite(parsed))
        return 0;
    return parsed;
}

std::int64_t centsFromYuan(double yuan) {
    const double cents = std::round(yuan * 100.0);
    // The negated comparison also rejects NaN, which compares false with everything, so NaN gives
    // 0 as well.
    if (!(std::fabs(cents) <= static_cast<double>(kMaxCents)))
        return 0;
    return static_cast<std::int64_t>(cents);
}

std::int64_t timeoutSeconds(const nlohmann::json& record) {
    if (!record.is_object())
        return 0;
    auto it = record.find("timeout");
    if (it == record.end())
        return 0;
    // A timeout outside plus or minus kMaxTimeout, or one that intValueWithin rejects, reads 0.
    return intValueWithin(*it, -kMaxTimeout, kMaxTimeout).value_or(0);
}

std::string amountText(const nlohmann::json& record, const char* key) {
    if (!record.is_object() || !record.contains(key))
        return priceText(0);
    return priceText(centsFromYuan(yuanValue(record[key])));
}

nlohmann::json tickets(const nlohmann::json& record) {
    if (record.is_object()) {
        auto it = record.find("ticket");
        // Returns a copy of the array, so callers may keep or change it without touching the
        // record.
        if (it != record.end() && it->is_array())
            return *it;
    }
    return nlohmann::json::array();
}

}  // namespace orderinfo
