#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace net {

// The fetched bytes of pictures, one file per URL in a folder of the cache's own. Bounded as a
// phone's picture cache is: a byte limit, with the least recently used pictures going first,
// and an age limit counted from the fetch, so a picture is fetched again now and then. The
// folder is trimmed before its first use in a process: what a killed write left, links and
// whatever else is not a picture file, pictures past the age limit, then bytes past the limit.
class WebImageDiskCache {
  public:
    static constexpr std::uintmax_t kDefaultByteLimit = 100u << 20;
    static constexpr std::chrono::seconds kDefaultMaxAge = std::chrono::hours(24 * 7);

    // An empty folder: the "cache/images" folder beside the user defaults, looked up at each
    // use so that it follows the user defaults when they move (tests).
    explicit WebImageDiskCache(std::filesystem::path folder = {});

    // A file that cannot be read, names another URL or is past the age limit is a miss.
    std::optional<std::vector<std::uint8_t>> bytes(const std::string& url);
    // A write that fails is only logged.
    void store(const std::string& url, const std::vector<std::uint8_t>& bytes);
    void remove(const std::string& url);
    void clear();
    void trim();  // runs by itself before a folder's first use

    std::filesystem::path folder() const;
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    std::filesystem::path pathFor(const std::string& url) const;

    std::uintmax_t byteLimit() const { return byteLimit_; }
    void setByteLimit(std::uintmax_t bytes);
    std::chrono::seconds maxAge() const { return maxAge_; }
    void setMaxAge(std::chrono::seconds age) { maxAge_ = age; }
    std::uintmax_t bytesUsed() const { return bytesUsed_; }

  private:
    struct Entry {
        std::uintmax_t size = 0;
        std::int64_t fetched = 0;  // nanoseconds since 1970, the file's modification time
        std::int64_t lastUse = 0;  // the same, its access time
    };

    bool prepareFolder(const std::filesystem::path& folder) const;
    void trimIfNew();
    void index(const std::string& name, const Entry& entry);
    void forget(const std::string& name);
    bool isExpired(const Entry& entry) const;
    void evict();

    std::filesystem::path folder_;
    std::optional<std::filesystem::path> trimmed_;          // the folder the index describes
    std::map<std::string, Entry> files_;                    // by file name
    std::set<std::pair<std::int64_t, std::string>> byUse_;  // least recently used first
    std::uintmax_t bytesUsed_ = 0;
    std::uintmax_t byteLimit_ = kDefaultByteLimit;
    std::chrono::seconds maxAge_ = kDefaultMaxAge;
};

}  // namespace net
