/*
 * Keeps decoded pictures in memory, newest first in a list, with a map from URL to list node so
 * that lookup, promotion and removal need no search. Each entry's cost is added to memoryCost_,
 * and every store or limit change evicts from the list's back. Disk calls pass to the disk cache;
 * removeImage clears both.
 */
#include "platform/net/WebImageCache.h"

namespace net {

namespace {

std::size_t costOf(const gfx::Image& image) {
    // Four bytes per pixel: a 100 by 50 picture costs 20000.
    return static_cast<std::size_t>(image.pixelWidth()) *
           static_cast<std::size_t>(image.pixelHeight()) * 4u;
}

}  // namespace

WebImageCache::WebImageCache(std::filesystem::path diskFolder) : disk_(std::move(diskFolder)) {}

std::shared_ptr<gfx::Image> WebImageCache::imageFromMemory(const std::string& url) {
    auto it = byUrl_.find(url);
    if (it == byUrl_.end())
        return nullptr;
    // splice moves the node to the front without invalidating the iterators held in byUrl_.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->image;
}

void WebImageCache::storeInMemory(const std::string& url, std::shared_ptr<gfx::Image> image) {
    if (!image)
        return;
    // An earlier picture for the URL is dropped first, so memoryCost_ stays the sum of the list's
    // costs.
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
    disk_.remove(url);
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
        // Erased by key while last still refers to the node, before pop_back frees it.
        byUrl_.erase(last.url);
        lru_.pop_back();
    }
}

}  // namespace net
