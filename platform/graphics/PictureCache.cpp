/*
 * Keeps drawings in a list ordered by use, with a hash map from each key to its place in the list.
 * find moves a known key to the front; for a new key it evicts from the back and adds an entry
 * with no surface. keep later gives that entry an anonymous mapping wrapped as a cairo surface.
 * bytes_ sums the rows each kept drawing reaches, and release takes an entry's share out again.
 */
#include "platform/graphics/PictureCache.h"

#include <cairo.h>
#include <sys/mman.h>

#include <functional>

namespace gfx {

std::size_t PictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::uint64_t>()(key.image);
    // Each value is folded into h together with shifted copies of h, so the order of the fields
    // changes the result.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    auto mixDouble = [&mix](double v) { mix(std::hash<double>()(v)); };
    for (double v : key.matrix)
        mixDouble(v);
    for (const Rect& r : {key.stretched, key.cut}) {
        mixDouble(r.x());
        mixDouble(r.y());
        mixDouble(r.width());
        mixDouble(r.height());
    }
    mixDouble(key.radius);
    for (int v : key.area)
        mix(static_cast<std::size_t>(v));
    return h;
}

PictureCache::~PictureCache() {
    for (Entry& entry : entries_)
        release(entry);
}

// The fields are zeroed after freeing, so releasing the same entry twice frees nothing and takes
// nothing more from bytes_.
void PictureCache::release(Entry& entry) {
    if (entry.surface)
        cairo_surface_destroy(entry.surface);
    if (entry.memory)
        munmap(entry.memory, entry.mapped);
    bytes_ -= entry.bytes;
    entry.surface = nullptr;
    entry.memory = nullptr;
    entry.mapped = entry.bytes = 0;
}

void PictureCache::evictUntil(std::size_t entries, std::size_t bytes) {
    // Drops entries from the back, the least recently used, until both limits hold or the list is
    // empty.
    while (!entries_.empty() && (entries_.size() > entries || bytes_ > bytes)) {
        Entry& last = entries_.back();
        release(last);
        index_.erase(last.key);
        entries_.pop_back();
    }
}

cairo_surface_t* PictureCache::find(const Key& key, bool& keepNow) {
    keepNow = false;
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        // The second ask finds the placeholder without a surface, and that tells the caller to
        // keep the drawing now.
        keepNow = it->second->surface == nullptr;
        return it->second->surface;
    }
    // One below the limit, so the placeholder pushed next keeps the count at kMaxEntries.
    evictUntil(kMaxEntries - 1, kMaxBytes);
    entries_.push_front(Entry{key});
    index_.emplace(key, entries_.begin());
    return nullptr;
}

cairo_surface_t* PictureCache::keep(const Key& key) {
    auto it = index_.find(key);
    const int left = key.area[0], top = key.area[1], right = key.area[2], bottom = key.area[3];
    if (it == index_.end() || it->second->surface || left < 0 || top < 0 || right <= left ||
        bottom <= top)
        return nullptr;
    // The surface starts at the canvas's first pixel, where filtering is computed from; the
    // rows above the area are never touched, so the system never gives them memory.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, right);
    // Example: area {10, 20, 110, 70} gives a stride of 440. Then 440 * 50 = 22000 bytes count
    // against the limit, and 440 * 70 = 30800 are mapped.
    const std::size_t bytes = static_cast<std::size_t>(stride) * (bottom - top);
    if (stride <= 0 || bytes > kMaxBytes)
        return nullptr;
    evictUntil(kMaxEntries, kMaxBytes - bytes);
    Entry& entry = *it->second;
    const std::size_t mapped = static_cast<std::size_t>(stride) * bottom;
    void* memory =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(memory), CAIRO_FORMAT_ARGB32, right, bottom, stride);
    // On failure the entry stays without a surface, so the next find sets keepNow again.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        munmap(memory, mapped);
        return nullptr;
    }
    entry.surface = surface;
    entry.memory = memory;
    entry.mapped = mapped;
    entry.bytes = bytes;
    bytes_ += bytes;
    return surface;
}

}  // namespace gfx
