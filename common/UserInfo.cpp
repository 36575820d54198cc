/*
 * Wraps a server profile record and reads its fields through value, which gives a shared static
 * null for a missing key or a non-object record, so each reader falls back to an empty text, 0 or
 * false. Readers of loosely typed fields go through textValue or intValue.
 */
#include "common/UserInfo.h"

#include <utility>

#include "common/ComFormat.h"
#include "common/ComValue.h"

UserInfo::UserInfo(nlohmann::json record) : record_(std::move(record)) {}

bool UserInfo::isLoaded() const {
    return record_.is_object();
}

const nlohmann::json& UserInfo::value(const char* key) const {
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::json kNone;
    if (!record_.is_object())
        return kNone;
    auto it = record_.find(key);
    return it == record_.end() ? kNone : *it;
}

std::string UserInfo::img() const {
    const auto& v = value(kImg);
    // Unlike name(), a number here gives the empty text.
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::string UserInfo::name() const {
    return textValue(value(kName));
}

std::string UserInfo::level() const {
    return textValue(value(kLevel));
}

std::string UserInfo::mobile() const {
    return textValue(value(kMobile));
}

bool UserInfo::hasMobile() const {
    const auto& v = value(kMobile);
    // Unlike mobile(), a numeric value counts as no mobile here.
    return v.is_string() && !v.get_ref<const std::string&>().empty();
}

std::int64_t UserInfo::sexual() const {
    return intValue(value(kSexual));
}

std::string UserInfo::sexText() const {
    return ::sexText(value(kSexual));
}

bool UserInfo::isWxBound() const {
    return intValue(value(kWx)) != 0;
}

bool UserInfo::isQqBound() const {
    return intValue(value(kQq)) != 0;
}
