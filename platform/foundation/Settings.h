#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace foundation {

// Read-only values that must not be compiled in (secrets, addresses), from a small JSON file
// of string values. Missing keys fall back to the caller's default.
class Settings {
public:
    static Settings& shared();
    // Loads the shared settings from a file; an absent or unreadable file gives no values.
    static void load(const std::filesystem::path& file);
    static void reset();  // no values (tests)
    // The file named by DOVREL_SETTINGS, else settings.json in the default data folder.
    static std::filesystem::path defaultFile();

    std::string get(const std::string& key, const std::string& fallback) const;
    std::optional<std::string> find(const std::string& key) const;
    void set(const std::string& key, const std::string& value);  // tests and the simulator

private:
    std::map<std::string, std::string> values_;
};

}  // namespace foundation
