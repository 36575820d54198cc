#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace foundation {

// String values by key, kept in a JSON file in the application's data folder. Every change is
// written at once and atomically, so a crash never leaves a half-written file. The file is
// readable by its owner only, in a folder only the owner can enter when this store makes it.
// Writing never throws: a value that is not UTF-8 is reported in the log and left out. A removal
// holds even when the new file cannot be written (a full disk): the old file is then rewritten in
// place with what remains (or, when that does not fit, with what it held less the removed key),
// or at worst removed or emptied.
class UserDefaults {
  public:
    static UserDefaults& standard();
    // Points the shared store at a data folder (tests use a temporary one) and loads it.
    static void resetStandard(const std::filesystem::path& dataFolder);
    static std::filesystem::path defaultDataFolder();

    explicit UserDefaults(std::filesystem::path file);

    std::optional<std::string> stringForKey(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    void removeObjectForKey(const std::string& key);
    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* kFileName = "user-defaults.json";

  private:
    using Values = std::map<std::string, std::string>;

    void load();
    static Values writable(const Values& values);
    bool save();  // false: the file is as it was
    void holdRemoval(const std::string& key);
    bool rewriteInPlace(const Values& values) const;

    std::filesystem::path file_;
    Values values_;
    // What the file holds: the values last read or written, less any that cannot be written.
    Values onDisk_;
};

}  // namespace foundation
