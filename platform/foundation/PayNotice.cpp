#include "platform/foundation/PayNotice.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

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

// The key read; none and `missing` when there is no file at its name; none when the file is
// refused (logged), cannot be read or is empty.
struct PayNoticeKeyRead {
    std::optional<std::string> key;
    bool missing = false;
};

// Why the opened key file is not the process's user's alone (another user wrote it, or may read
// it), as a private key is held; empty when it is.
std::string payNoticeKeyFileProblem(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return "cannot be examined";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    if (info.st_uid != ::geteuid())
        return "belongs to another user";
    if ((info.st_mode & 077) != 0)
        return "is open to other users";
    return {};
}

// `name` inside the open `folder` (AT_FDCWD: `name` is the whole path). Its first line.
PayNoticeKeyRead readPayNoticeKey(int folder, const char* name, const fs::path& file) {
    // Never through a link; a FIFO does not hold the open waiting for a writer.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            logLine("payment notice key refused: " + file.string() + " is a symbolic link");
        return {std::nullopt, error == ENOENT};
    }
    std::string problem = payNoticeKeyFileProblem(fd);
    std::string text;
    char buffer[256];
    while (problem.empty() && text.find('\n') == std::string::npos) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = "cannot be read";
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!problem.empty()) {
        logLine("payment notice key refused: " + file.string() + " " + problem);
        return {};
    }
    text.resize(std::min(text.find('\n'), text.size()));
    if (text.empty())
        return {};
    return {std::move(text)};
}

// The folder to make the key in, open, when it is the process's user's own and no one else may
// write to it (else they could put their key in its place); -1 otherwise, logged. The key is then
// made through this descriptor, in the folder checked, whatever is moved to its name meanwhile.
int openPayNoticeKeyFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = "cannot be examined";
    else if (info.st_uid != ::geteuid())
        problem = "belongs to another user";
    else if ((info.st_mode & 022) != 0)
        problem = "may be written by other users";
    if (problem.empty())
        return fd;
    ::close(fd);
    logLine("no payment notice key made: its folder " + folder.string() + " " + problem);
    return -1;
}

// A new random key written in full to a new file beside `name` and only then linked to it: the
// link fails when another process was first, and then its key, as complete, stands.
bool linkNewPayNoticeKey(int folder, const std::string& name) {
    unsigned char bytes[kPayNoticeKeyBytes];
    unsigned char suffix[6];
    if (RAND_bytes(bytes, sizeof bytes) != 1 || RAND_bytes(suffix, sizeof suffix) != 1)
        return false;
    const std::string text = payNoticeHex(bytes, sizeof bytes) + "\n";
    const std::string temporary = name + ".new-" + payNoticeHex(suffix, sizeof suffix);
    const int fd = ::openat(folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    const bool linked =
        written &&
        (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0 || errno == EEXIST);
    ::unlinkat(folder, temporary.c_str(), 0);
    return linked;
}

// The key made in the folder of `file`, or the one another process made there first.
std::optional<std::string> makePayNoticeKey(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!makeOwnerOnlyFolder(folder))
        return std::nullopt;
    const int fd = openPayNoticeKeyFolder(folder);
    if (fd < 0)
        return std::nullopt;
    const std::string name = file.filename().string();
    std::optional<std::string> key;
    if (linkNewPayNoticeKey(fd, name))
        key = readPayNoticeKey(fd, name.c_str(), file).key;
    ::close(fd);
    return key;
}

}  // namespace

fs::path payNoticeKeyFile() {
    if (auto file = Settings::shared().find(kSettingPayNoticeKeyFile); file && !file->empty())
        return *file;
    return UserDefaults::defaultDataFolder() / "pay-notice.key";
}

std::optional<std::string> payNoticeKey(const fs::path& file) {
    const PayNoticeKeyRead read = readPayNoticeKey(AT_FDCWD, file.c_str(), file);
    if (read.key)
        return read.key;
    if (read.missing && file.has_filename()) {
        if (auto key = makePayNoticeKey(file))
            return key;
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
