#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pango/pango.h>

namespace gfx {

// The laid-out texts a canvas drew, kept for the next frame: a screen redrawn unchanged sets
// the same texts in the same rectangles, and laying text out costs as much as drawing it. A
// layout whose context changed (another scale) lays itself out again when next used.
class TextLayoutCache {
  public:
    // How a text is set: everything besides the text and font that shapes its layout.
    struct Setting {
        int width = -1;  // Pango units
        int height = -1;
        PangoAlignment alignment = PANGO_ALIGN_LEFT;
        bool justify = false;
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;

        bool operator==(const Setting&) const = default;
    };

    static constexpr std::size_t kMaxLayouts = 256;

    explicit TextLayoutCache(PangoContext* context);
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // The text laid out in the font as set; owned by the cache, valid until the next call.
    PangoLayout* layout(std::string_view text, const PangoFontDescription* font,
                        const Setting& setting);
    // The height of the layout last returned, in Pango units; measured again only when the
    // layout was laid out again.
    int logicalHeight();
    std::size_t size() const { return layouts_.size(); }

  private:
    struct Key {
        std::string text;
        const PangoFontDescription* font = nullptr;
        Setting setting;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    struct Laid {
        PangoLayout* layout = nullptr;
        guint measuredSerial = 0;  // the layout's serial when its height was measured
        int height = 0;
    };

    void clear();

    PangoContext* context_;
    std::unordered_map<Key, Laid, KeyHash> layouts_;
    Laid* last_ = nullptr;
};

}  // namespace gfx
