#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace foundation {

namespace fs = std::filesystem;

Settings& Settings::shared() {
    static Settings s;
    return s;
}

fs::path Settings::defaultFile() {
    if (const char* f = std::getenv("DOVREL_SETTINGS"); f && *f) return f;
    return UserDefaults::defaultDataFolder() / "settings.json";
}

void Settings::load(const fs::path& file) {
    Settings& s = shared();
    s.values_.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        logLine("Settings: unreadable settings file, using defaults");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            s.values_[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            s.values_[key] = value.dump();
        }
    }
}

void Settings::reset() { shared().values_.clear(); }

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::optional<std::string> Settings::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Settings::set(const std::string& key, const std::string& value) { values_[key] = value; }

}  // namespace foundation
