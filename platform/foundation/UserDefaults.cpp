#include "platform/foundation/UserDefaults.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Log.h"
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
    logLine("UserDefaults: unreadable store moved aside to " + aside.filename().string());
}

// The folder only its owner can enter; an existing folder is left as it is.
void UserDefaults::makeFolder() const {
    fs::path folder = file_.parent_path();
    std::error_code ec;
    if (folder.empty() || fs::exists(folder, ec))
        return;
    fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        logLine("UserDefaults: cannot make the data folder");
}

void UserDefaults::save() const {
    makeFolder();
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
            break;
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
    if (values_.erase(key) > 0)
        save();
}

}  // namespace foundation
