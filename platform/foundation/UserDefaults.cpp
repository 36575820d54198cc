#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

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

bool UserDefaults::save() const {
    if (!file_.parent_path().empty())
        makeOwnerOnlyFolder(file_.parent_path());
    // A value that cannot be written as JSON (bytes that are not UTF-8) is left out, never
    // thrown from here: this runs inside callers' completions.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_) {
        if (!isValidUtf8(key) || !isValidUtf8(value)) {
            logLine("UserDefaults: a value that is not UTF-8 is not written");
            continue;
        }
        doc[key] = value;
    }
    std::string text = doc.dump(2);

    // A new file of a fresh name beside the store, never one that is already there: a link
    // planted at a fixed name would have us overwrite whatever it points to. The owner's only:
    // the store holds the user key.
    switch (replaceFileAtomically(file_, {text}, true)) {
        case FileReplace::Done:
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
// would bring a removed value back at the next start: a sign-out that does not stick. Removing
// the file or emptying it in place needs no free space; the values still held are written again
// at the next save that succeeds.
void UserDefaults::discardStoredFile() const {
    if (::unlink(file_.c_str()) == 0 || errno == ENOENT) {
        logLine("UserDefaults: store removed, as the removal could not be written");
        return;
    }
    int fd = ::open(file_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // An empty file would read as unreadable; this is one write of two bytes at best.
        static constexpr char kEmpty[] = "{}";
        [[maybe_unused]] ssize_t ignored = ::write(fd, kEmpty, sizeof kEmpty - 1);
        ::close(fd);
        logLine("UserDefaults: store emptied, as the removal could not be written");
        return;
    }
    logLine("UserDefaults: a removed value stays in the store: it cannot be written");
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
        discardStoredFile();
}

}  // namespace foundation
