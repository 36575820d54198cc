#include "platform/foundation/PayNotice.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/OwnerFolder.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPayNoticeKeyBytes = 32;

std::string payNoticeHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

// Each part with its length in front, so that no two lists of parts sign the same text.
std::string payNoticeHmac(std::string_view key, std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += std::to_string(part.size());
        text += ':';
        text += part;
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        return {};
    return payNoticeHex(mac, length);
}

std::optional<std::string> readPayNoticeKey(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string key;
    if (!in || !std::getline(in, key) || key.empty())
        return std::nullopt;
    return key;
}

// A new random key written to a temporary file beside `file` and linked to its name: the link
// fails when another process was first, and then its key stands.
bool makePayNoticeKey(const fs::path& file) {
    unsigned char bytes[kPayNoticeKeyBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    const std::string text = payNoticeHex(bytes, sizeof bytes) + "\n";
    std::string name = file.string() + ".new-XXXXXX";
    const int fd = ::mkstemp(name.data());  // owner-only
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && (::link(name.c_str(), file.c_str()) == 0 || errno == EEXIST);
    ::unlink(name.c_str());
    return linked;
}

}  // namespace

fs::path payNoticeKeyFile() {
    if (auto file = Settings::shared().find(kSettingPayNoticeKeyFile); file && !file->empty())
        return *file;
    return UserDefaults::defaultDataFolder() / "pay-notice.key";
}

std::optional<std::string> payNoticeKey(const fs::path& file) {
    if (auto key = readPayNoticeKey(file))
        return key;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        if (makeOwnerOnlyFolder(folder) && makePayNoticeKey(file)) {
            if (auto key = readPayNoticeKey(file))
                return key;
        }
    }
    logLine("no payment notice key: " + file.string() + " can be neither read nor made");
    return std::nullopt;
}

std::string payNoticeSign(std::string_view key, std::string_view provider,
                          std::string_view reference, std::int64_t cents) {
    const std::string amount = std::to_string(cents);
    return payNoticeHmac(key, {"pay_notify", provider, reference, amount});
}

std::string payQuerySign(std::string_view key, std::string_view provider,
                         std::string_view reference) {
    return payNoticeHmac(key, {"pay_query", provider, reference});
}

bool paySignaturesMatch(std::string_view expected, std::string_view given) {
    return !expected.empty() && expected.size() == given.size() &&
           CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace foundation
