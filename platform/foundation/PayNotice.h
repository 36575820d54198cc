#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The payment providers' notices to the merchant's server ("pay_notify") are signed with a key
// that only the providers' side and the server hold: HMAC-SHA256 over the provider, the
// payment's reference (prepay identifier or order string) and the amount in cents. The key is
// a file of its own; the application never reads it.

inline constexpr const char* kPayProviderWeChat = "wechat";
inline constexpr const char* kPayProviderAlipay = "alipay";
// The settings key naming the key file.
inline constexpr const char* kSettingPayNoticeKeyFile = "payNoticeKeyFile";

// The settings' "payNoticeKeyFile", else "pay-notice.key" in the default data folder (not the
// device's folder a simulator may be given: the providers' side is not the device).
std::filesystem::path payNoticeKeyFile();

// The key in `file`; made when there is none (random, readable by its owner only, in place at
// once), so that two processes making it at the same time end with the same key. As a private
// key is held, a file that is not a regular one of the process's user, closed to everyone else,
// is refused (another user could have written it, or may read it), and none is made in a folder
// that another user owns or may write to. None, logged, when it can be neither read nor made.
std::optional<std::string> payNoticeKey(const std::filesystem::path& file);

// A notice's signature, in lower-case hex.
std::string payNoticeSign(std::string_view key, std::string_view provider,
                          std::string_view reference, std::int64_t cents);
// The signature of a provider's question about a payment it was handed ("pay_query").
std::string payQuerySign(std::string_view key, std::string_view provider,
                         std::string_view reference);
// Whether two signatures are equal, in a time that does not tell where they differ.
bool paySignaturesMatch(std::string_view expected, std::string_view given);

}  // namespace foundation
