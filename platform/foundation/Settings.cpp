/*
 * Holds one process-wide set of string settings read from a JSON file, for values passed in at run
 * time rather than built in. `load` replaces the whole set, `set` adds one value, and `get`,
 * `find`, `host` and `port` read it. Missing keys give the caller's fallback. `host` and `port`
 * check a value with the HostAndPort helpers; a bad value is logged once per key and value pair,
 * and the fallback is used. The logged pairs are forgotten on `load` and `reset`.
 */
#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/HostAndPort.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace foundation {

namespace fs = std::filesystem;

// A function-local static, built on first use; `load` and `reset` act on this same object.
Settings& Settings::shared() {
    static Settings s;
    return s;
}

fs::path Settings::defaultFile() {
    return defaultFile(UserDefaults::defaultDataFolder());
}

fs::path Settings::defaultFile(const fs::path& dataFolder) {
    // A non-empty variable replaces the whole path, folder included; an empty one is ignored.
    if (const char* f = std::getenv("DOVREL_SETTINGS"); f && *f)
        return f;
    return dataFolder / "settings.json";
}

void Settings::load(const fs::path& file) {
    Settings& s = shared();
    // Both maps are cleared first, so a missing or unreadable file leaves no values rather than
    // the previous ones. A bad value logged before a reload is logged again after it.
    s.values_.clear();
    s.reported_.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which is not an object, so it
    // reaches the log line below.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        logLine("Settings: unreadable settings file, using defaults");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            s.values_[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // Numbers and booleans keep their JSON text: 8080 becomes "8080" and true becomes
            // "true". Arrays, objects and null are dropped.
            s.values_[key] = value.dump();
        }
    }
}

void Settings::reset() {
    shared().values_.clear();
    shared().reported_.clear();
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::optional<std::string> Settings::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::string Settings::host(const std::string& key, const std::string& fallback) const {
    auto value = find(key);
    if (!value)
        return fallback;
    if (auto host = hostForAddress(*value))
        return *host;
    reportBadValue(key, *value, "a host name or address", fallback);
    return fallback;
}

int Settings::port(const std::string& key, int fallback) const {
    auto value = find(key);
    if (!value)
        return fallback;
    if (auto port = portNumber(*value))
        return *port;
    reportBadValue(key, *value, "a port from 1 to 65535", std::to_string(fallback));
    return fallback;
}

void Settings::reportBadValue(const std::string& key, const std::string& value,
                              const char* expected, const std::string& fallback) const {
    // The set refuses a pair it already holds, so repeated reads of one bad value log once. A
    // different bad value under the same key logs again.
    if (!reported_.insert(key + "=" + value).second)
        return;
    logLine("Settings: " + key + " \"" + value + "\" is not " + expected + "; using " + fallback);
}

void Settings::set(const std::string& key, const std::string& value) {
    // Only the values change: pairs already logged stay in `reported_`.
    values_[key] = value;
}

}  // namespace foundation
