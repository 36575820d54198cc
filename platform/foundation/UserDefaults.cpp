#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/DiskSync.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OwnerFolder.h"
#include "platform/foundation/Utf8.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<UserDefaults>& shared() {
    static std::unique_ptr<UserDefaults> d;
    return d;
}

std::string serialized(const std::map<std::string, std::string>& values, int indent) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values)
        doc[key] = value;
    return doc.dump(indent);
}
}  // namespace

fs::path UserDefaults::defaultDataFolder() {
    if (const char* dir = std::getenv("DOVREL_DATA_DIR"); dir && *dir)
        return dir;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".dovrel";
    return fs::temp_directory_path() / "dovrel";
}

UserDefaults& UserDefaults::standard() {
    if (!shared())
        shared() = std::make_unique<UserDefaults>(defaultDataFolder() / kFileName);
    return *shared();
}

void UserDefaults::resetStandard(const fs::path& dataFolder) {
    shared() = std::make_unique<UserDefaults>(dataFolder / kFileName);
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
    load();
}

void UserDefaults::load() {
    values_.clear();
    onDisk_.clear();
    // A write killed before its rename left its temporary file, which may hold a key removed
    // since: nothing else ever removes it.
    removeStaleReplacements(file_.parent_path(), file_.filename().string());
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    bool ok = in.good() || in.eof();
    if (ok && doc.is_object()) {
        for (auto& [key, value] : doc.items()) {
            if (value.is_string())
                values_[key] = value.get<std::string>();
        }
        onDisk_ = values_;
        return;
    }
    // Unreadable: keep the old file for inspection and start empty.
    fs::path aside = file_;
    aside += ".corrupt";
    fs::rename(file_, aside, ec);
    if (!ec) {
        logLine("UserDefaults: unreadable store moved aside to " + aside.filename().string());
        return;
    }
    logLine("UserDefaults: unreadable store could not be moved aside to " +
            aside.filename().string() + " (" + ec.message() + "); it is replaced at the next save");
}

// A value that cannot be written as JSON (bytes that are not UTF-8) is left out, never thrown
// from here: this runs inside callers' completions.
UserDefaults::Values UserDefaults::writable(const Values& values) {
    Values kept;
    for (auto& [key, value] : values) {
        if (!isValidUtf8(key) || !isValidUtf8(value)) {
            logLine("UserDefaults: a value that is not UTF-8 is not written");
            continue;
        }
        kept.emplace(key, value);
    }
    return kept;
}

bool UserDefaults::save() {
    if (!file_.parent_path().empty())
        makeOwnerOnlyFolder(file_.parent_path());
    Values written = writable(values_);
    const std::string text = serialized(written, 2);

    // A new file of a fresh name beside the store, never one that is already there: a link
    // planted at a fixed name would have us overwrite whatever it points to. The owner's only:
    // the store holds the user key.
    switch (replaceFileAtomically(file_, {text}, true)) {
        case FileReplace::Done:
            onDisk_ = std::move(written);
            return true;
        case FileReplace::CannotCreate:
            logLine("UserDefaults: cannot write a temporary file beside " +
                    file_.filename().string());
            break;
        case FileReplace::CannotWrite:
            logLine("UserDefaults: write failed");
            break;
        case FileReplace::CannotRename:
            logLine("UserDefaults: rename failed");
            break;
    }
    return false;
}

// Without room for a new store (a full disk, a folder that cannot be written), the old one
// would bring a removed value back at the next start: a sign-out that does not stick. The store
// rewritten in its own bytes needs no new space and keeps every other value (the name the
// sign-in screen offers). Values changed since the last save may no longer fit there; the file
// then keeps what it held, less the removed key, which needs no removal at all if it never got
// there. Only when that cannot be done does the file go, or is emptied.
void UserDefaults::holdRemoval(const std::string& key) {
    if (Values remaining = writable(values_); rewriteInPlace(remaining)) {
        onDisk_ = std::move(remaining);
        logLine("UserDefaults: store rewritten in place, as the removal could not be written");
        return;
    }
    if (!onDisk_.contains(key)) {
        logLine("UserDefaults: store left as it is, as the removed value was never written");
        return;
    }
    Values held = onDisk_;
    held.erase(key);
    if (rewriteInPlace(held)) {
        onDisk_ = std::move(held);
        logLine(
            "UserDefaults: store rewritten in place with what it held, as the removal could "
            "not be written");
        return;
    }
    onDisk_.clear();
    if (::unlink(file_.c_str()) == 0 || errno == ENOENT) {
        syncFolder(file_.parent_path());
        logLine("UserDefaults: store removed, as the removal could not be written");
        return;
    }
    int fd = ::open(file_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // An empty file would read as unreadable; this is one write of two bytes at best.
        static constexpr char kEmpty[] = "{}";
        [[maybe_unused]] ssize_t ignored = ::write(fd, kEmpty, sizeof kEmpty - 1);
        syncFile(fd, file_);
        ::close(fd);
        logLine("UserDefaults: store emptied, as the removal could not be written");
        return;
    }
    logLine("UserDefaults: a removed value stays in the store: it cannot be written");
}

// The values without indentation, padded with spaces (which JSON allows after the value) to the
// old file's length: they are written over bytes the file already has.
bool UserDefaults::rewriteInPlace(const Values& values) const {
    int fd = ::open(file_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string text = serialized(values, -1);
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              text.size() <= static_cast<std::size_t>(info.st_size);
    if (ok) {
        text.resize(static_cast<std::size_t>(info.st_size), ' ');
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n =
                ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            ok = n > 0;
            if (ok)
                done += static_cast<std::size_t>(n);
        }
        ok = ok && syncFile(fd, file_);
    }
    ::close(fd);
    return ok;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    if (values_.erase(key) > 0 && !save())
        holdRemoval(key);
}

}  // namespace foundation
