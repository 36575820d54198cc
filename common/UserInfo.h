#pragma once

// The profile record: the "data" of the server method "me", held as ComObj userInfo. A null
// record means not loaded yet (after sign-in or sign-out until the next "me" answer); every
// reader then finds empty values. The server sends "level", "sexual", "wx" and "qq" as numbers
// or as numeric texts; the readers accept both.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class UserInfo {
  public:
    static constexpr const char* kImg = "img";
    static constexpr const char* kName = "name";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kMobile = "mobile";
    static constexpr const char* kSexual = "sexual";
    static constexpr const char* kWx = "wx";
    static constexpr const char* kQq = "qq";

    // Reads a copy of the record; a null or non-dictionary value reads as not loaded.
    explicit UserInfo(nlohmann::json record);

    bool isLoaded() const;

    // Avatar address: a string, else empty.
    std::string img() const;
    std::string name() const;
    std::string level() const;    // as text, "Lv%@" is the caller's
    std::string mobile() const;   // empty when none is bound
    bool hasMobile() const;       // "mobile" is a non-empty string
    std::int64_t sexual() const;  // 1 male, 2 female, anything else not given
    std::string sexText() const;  // "男", "女" or "未知"
    bool isWxBound() const;       // "wx" read as an integer is not 0
    bool isQqBound() const;

    const nlohmann::json& record() const { return record_; }

  private:
    const nlohmann::json& value(const char* key) const;

    nlohmann::json record_;
};
