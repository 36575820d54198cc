/*
 * Keeps Pango layouts in a hash map keyed by text, font pointer and setting, so a repeated draw
 * gets back the same already laid-out object instead of a new one. The cache holds its own
 * reference on the context and on every layout, and gives them up in clear and the destructor.
 * When the map reaches kMaxLayouts it is emptied whole rather than trimmed. Each lookup or
 * insertion records its entry in last_, which is what logicalHeight measures, so that call refers
 * to whichever layout was returned most recently.
 */
#include "platform/graphics/TextLayoutCache.h"

#include <functional>

namespace gfx {

// The font counts by its address, not its contents: two equal descriptions at different addresses
// make different keys, matching Key's operator==, which compares the pointer too.
std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>()(key.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(key.font));
    mix(static_cast<std::size_t>(key.setting.width));
    mix(static_cast<std::size_t>(key.setting.height));
    mix(static_cast<std::size_t>(key.setting.alignment));
    // Packs both flags into one value; justify is 0 or 1, so ellipsize 2 with justify true gives
    // 5, distinct from every other pairing.
    mix(static_cast<std::size_t>(key.setting.ellipsize) * 2 + key.setting.justify);
    return h;
}

TextLayoutCache::TextLayoutCache(PangoContext* context) : context_(context) {
    g_object_ref(context_);
}

TextLayoutCache::~TextLayoutCache() {
    clear();
    g_object_unref(context_);
}

// Each unref drops the reference pango_layout_new gave the cache, so layouts handed out earlier
// must not be used afterwards; last_ points into the map and is cleared with it.
void TextLayoutCache::clear() {
    for (auto& [key, laid] : layouts_)
        g_object_unref(laid.layout);
    layouts_.clear();
    last_ = nullptr;
}

PangoLayout* TextLayoutCache::layout(std::string_view text, const PangoFontDescription* font,
                                     const Setting& setting) {
    // The key owns a copy of the text; the layout is given key.text before the key is moved into
    // the map.
    Key key{std::string(text), font, setting};
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        last_ = &it->second;
        return last_->layout;
    }
    // Screens that keep changing text (a clock, a countdown) would grow it without end.
    if (layouts_.size() >= kMaxLayouts)
        clear();
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, setting.width);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, setting.alignment);
    pango_layout_set_justify(layout, setting.justify);
    pango_layout_set_ellipsize(layout, setting.ellipsize);
    pango_layout_set_height(layout, setting.height);
    pango_layout_set_text(layout, key.text.data(), static_cast<int>(key.text.size()));
    // last_ points at the map's node, which stays put across later insertions and rehashing until
    // clear erases it.
    last_ = &layouts_.emplace(std::move(key), Laid{layout}).first->second;
    return layout;
}

int TextLayoutCache::logicalHeight() {
    // Nothing returned since construction or the last clear: height 0.
    if (!last_)
        return 0;
    // A serial of 0 is never a layout's, so a new one is always measured.
    const guint serial = pango_layout_get_serial(last_->layout);
    if (last_->measuredSerial != serial) {
        PangoRectangle logical;
        // Only the logical rectangle is asked for; its height is in Pango units, as the cache
        // stores it.
        pango_layout_get_extents(last_->layout, nullptr, &logical);
        last_->height = logical.height;
        last_->measuredSerial = serial;
    }
    return last_->height;
}

}  // namespace gfx
