#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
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
    // The file named by DOVREL_SETTINGS, else settings.json in `dataFolder`, by default the
    // default data folder.
    static std::filesystem::path defaultFile();
    static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder);

    std::string get(const std::string& key, const std::string& fallback) const;
    std::optional<std::string> find(const std::string& key) const;
    // A server's host and port, checked (HostAndPort.h): a value that is neither is logged once,
    // naming its key, and the default is used.
    std::string host(const std::string& key, const std::string& fallback) const;
    int port(const std::string& key, int fallback) const;
    void set(const std::string& key, const std::string& value);  // tests and the simulator

  private:
    void reportBadValue(const std::string& key, const std::string& value, const char* expected,
                        const std::string& fallback) const;

    std::map<std::string, std::string> values_;
    mutable std::set<std::string> reported_;  // "key=value" already logged
};

}  // namespace foundation
