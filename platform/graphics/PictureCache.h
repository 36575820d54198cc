#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "platform/graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// The pictures a canvas drew, scaled with filtering and cut to rounded corners, kept for the
// frames that draw them again the same way: such a drawing costs many times the copy that
// replaces it. A drawing is kept from the second time it is asked for, so that a picture that
// moves on every frame (a scroll) is never kept. It is kept on the canvas's own pixel grid,
// where filtering gives the very pixels a direct drawing gives.
class PictureCache {
  public:
    // Everything that decides the pixels: the picture, the transform, where it is stretched,
    // the rounded cut and the canvas pixels the drawing may reach.
    struct Key {
        std::uint64_t image = 0;
        std::array<double, 6> matrix{};
        Rect stretched;
        Rect cut;
        double radius = -1;         // below 0: not cut
        std::array<int, 4> area{};  // device pixels: left, top, right, bottom (past the end)

        bool operator==(const Key&) const = default;
    };

    // The memory the kept drawings take, and how many drawings are known at most.
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr std::size_t kMaxEntries = 256;

    PictureCache() = default;
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The drawing kept for the key; none the first time the key is asked for (the picture is
    // then drawn directly), and none when it should be kept now: then keep() it.
    cairo_surface_t* find(const Key& key, bool& keepNow);
    // A transparent surface of the canvas's grid for the key's area, owned by the cache; draw
    // the picture into it. None when the memory cannot be had.
    cairo_surface_t* keep(const Key& key);

    std::size_t keptBytes() const { return bytes_; }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        cairo_surface_t* surface = nullptr;
        void* memory = nullptr;
        std::size_t mapped = 0;
        std::size_t bytes = 0;  // the rows the drawing reaches
    };
    using Entries = std::list<Entry>;

    void release(Entry& entry);
    void evictUntil(std::size_t entries, std::size_t bytes);

    Entries entries_;  // most recently used first
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
};

}  // namespace gfx
