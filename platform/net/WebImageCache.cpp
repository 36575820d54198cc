#include "platform/net/WebImageCache.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace net {

namespace {

// File names come from a hash of the URL; the URL itself is the file's first line, so that two
// URLs with the same hash never hand out each other's picture.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::size_t costOf(const gfx::Image& image) {
    return static_cast<std::size_t>(image.pixelWidth()) *
           static_cast<std::size_t>(image.pixelHeight()) * 4u;
}

}  // namespace

WebImageCache::WebImageCache(std::filesystem::path diskFolder)
    : diskFolder_(std::move(diskFolder)) {}

std::shared_ptr<gfx::Image> WebImageCache::imageFromMemory(const std::string& url) {
    auto it = byUrl_.find(url);
    if (it == byUrl_.end())
        return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->image;
}

void WebImageCache::storeInMemory(const std::string& url, std::shared_ptr<gfx::Image> image) {
    if (!image)
        return;
    if (auto it = byUrl_.find(url); it != byUrl_.end()) {
        memoryCost_ -= it->second->cost;
        lru_.erase(it->second);
        byUrl_.erase(it);
    }
    std::size_t cost = costOf(*image);
    lru_.push_front({url, std::move(image), cost});
    byUrl_[url] = lru_.begin();
    memoryCost_ += cost;
    evict();
}

void WebImageCache::clearMemory() {
    lru_.clear();
    byUrl_.clear();
    memoryCost_ = 0;
}

void WebImageCache::removeImage(const std::string& url) {
    if (auto it = byUrl_.find(url); it != byUrl_.end()) {
        memoryCost_ -= it->second->cost;
        lru_.erase(it->second);
        byUrl_.erase(it);
    }
    std::error_code ec;
    std::filesystem::remove(diskPath(url), ec);
}

void WebImageCache::setMemoryLimit(std::size_t bytes) {
    memoryLimit_ = bytes;
    evict();
}

void WebImageCache::evict() {
    // The newest picture stays even when it alone passes the limit: it is on screen.
    while (memoryCost_ > memoryLimit_ && lru_.size() > 1) {
        Entry& last = lru_.back();
        memoryCost_ -= last.cost;
        byUrl_.erase(last.url);
        lru_.pop_back();
    }
}

std::filesystem::path WebImageCache::diskFolder() const {
    if (!diskFolder_.empty())
        return diskFolder_;
    return foundation::UserDefaults::standard().file().parent_path() / "cache" / "images";
}

std::filesystem::path WebImageCache::diskPath(const std::string& url) const {
    return diskFolder() / fmt::format("{:016x}.img", fnv1a(url));
}

std::optional<std::vector<std::uint8_t>> WebImageCache::bytesFromDisk(
    const std::string& url) const {
    std::ifstream in(diskPath(url), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string firstLine;
    if (!std::getline(in, firstLine) || firstLine != url)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty())
        return std::nullopt;
    return bytes;
}

void WebImageCache::storeOnDisk(const std::string& url,
                                const std::vector<std::uint8_t>& bytes) const {
    // A URL with a line break could not be told apart from the picture's bytes.
    if (url.find('\n') != std::string::npos)
        return;
    std::filesystem::path path = diskPath(url);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Renamed into place whole, so a reader never sees half a picture; the temporary file has a
    // fresh name, so a link planted beside the picture is never written through.
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (foundation::replaceFileAtomically(path, {url, "\n", body}, false)) {
        case foundation::FileReplace::Done:
            break;
        case foundation::FileReplace::CannotCreate:
        case foundation::FileReplace::CannotWrite:
            foundation::logLine(
                fmt::format("web image cache: cannot write {}", path.parent_path().string()));
            break;
        case foundation::FileReplace::CannotRename:
            foundation::logLine(fmt::format("web image cache: cannot write {}", path.string()));
            break;
    }
}

void WebImageCache::clearDisk() const {
    std::error_code ec;
    std::filesystem::remove_all(diskFolder(), ec);
}

}  // namespace net
