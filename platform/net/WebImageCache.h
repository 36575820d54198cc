#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/net/WebImageDiskCache.h"

namespace net {

// The pictures the web image loader has fetched, by URL: decoded in memory (least recently used
// first out once the pixel bytes pass a limit) and as the fetched bytes in a disk folder, so
// they survive the process (bounded: WebImageDiskCache.h).
class WebImageCache {
  public:
    static constexpr std::size_t kDefaultMemoryLimit = 64u << 20;  // pixel bytes

    // An empty folder: the "cache/images" folder beside the user defaults (WebImageDiskCache.h).
    explicit WebImageCache(std::filesystem::path diskFolder = {});

    // Memory.
    std::shared_ptr<gfx::Image> imageFromMemory(const std::string& url);
    void storeInMemory(const std::string& url, std::shared_ptr<gfx::Image> image);
    void clearMemory();
    // Forgets one picture, in memory and on disk (its address now shows another).
    void removeImage(const std::string& url);
    std::size_t memoryCost() const { return memoryCost_; }
    std::size_t memoryLimit() const { return memoryLimit_; }
    void setMemoryLimit(std::size_t bytes);

    // Disk: the bytes as fetched. A file that cannot be read or names another URL is a miss; a
    // write that fails is only logged.
    std::optional<std::vector<std::uint8_t>> bytesFromDisk(const std::string& url) {
        return disk_.bytes(url);
    }
    void storeOnDisk(const std::string& url, const std::vector<std::uint8_t>& bytes) {
        disk_.store(url, bytes);
    }
    void clearDisk() { disk_.clear(); }
    std::filesystem::path diskFolder() const { return disk_.folder(); }
    void setDiskFolder(std::filesystem::path folder) { disk_.setFolder(std::move(folder)); }
    std::filesystem::path diskPath(const std::string& url) const { return disk_.pathFor(url); }
    WebImageDiskCache& disk() { return disk_; }  // its limits

  private:
    struct Entry {
        std::string url;
        std::shared_ptr<gfx::Image> image;
        std::size_t cost = 0;
    };

    void evict();

    WebImageDiskCache disk_;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byUrl_;
    std::size_t memoryCost_ = 0;
    std::size_t memoryLimit_ = kDefaultMemoryLimit;
};

}  // namespace net
