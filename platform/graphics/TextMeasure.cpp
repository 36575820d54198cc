/*
 * Measures text with one Pango layout shared by all calls, each of which sets the font, width and
 * text afresh. boundingRect first trims the text to what the box shows through TextCut, then walks
 * the laid-out lines, adding heights until one passes the box's bottom. lineCount is the line
 * counter TextCut uses by default, so it may run on the shared layout in the middle of
 * boundingRect. lineHeight measures a sample string through boundingRect and caches the result per
 * point size and weight.
 */
#include "platform/graphics/TextMeasure.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <map>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/TextCut.h"

namespace gfx {

namespace {

// One layout reused for every measurement: creating a layout costs more than the measuring.
PangoLayout* sharedLayout() {
    // Built once on first use and never freed; the wrap mode is set only here because no call
    // changes it.
    static PangoLayout* layout = [] {
        PangoLayout* l = pango_layout_new(FontSystem::shared().measuringContext());
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        return l;
    }();
    return layout;
}

// Points to Pango units (times PANGO_SCALE); a product at or past INT_MAX is clamped so the cast
// cannot overflow.
int toPango(double points) {
    double units = points * PANGO_SCALE;
    if (units >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(units);
}

}  // namespace

Rect TextMeasure::boundingRect(const std::string& text, const Font& font, Size box) {
    // Empty text, or a width of zero or less, gives a zero rectangle without laying anything out.
    if (text.empty() || box.width <= 0)
        return {};
    // Clamped before trimming and layout, so lineHeight's 1e6-point box is measured as 2048 by
    // 2048.
    box = {std::min(box.width, TextCut::kMaxExtent), std::min(box.height, TextCut::kMaxExtent)};
    // visiblePart may call lineCount, which resets the shared layout, so font, width and text are
    // set only after it returns.
    const TextCut::Part part = TextCut::visiblePart(text, font, box.width, box.height);
    PangoLayout* layout = sharedLayout();
    pango_layout_set_font_description(layout, FontSystem::shared().description(font));
    pango_layout_set_width(layout, toPango(box.width));
    pango_layout_set_text(layout, part.text.data(), static_cast<int>(part.text.size()));

    int width = 0;
    int height = 0;
    // A height of zero or less sets no limit, and every line of the trimmed text is counted.
    int limit = box.height > 0 ? toPango(box.height) : INT_MAX;
    // Tabs at a line's end hang past the box rather than wrap: the line fills the box, no more.
    const int widest = toPango(box.width);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    bool first = true;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        int bottom = logical.y + logical.height;
        // The first line is always counted, even when it alone is taller than the box.
        if (!first && bottom > limit)
            break;
        width = std::max(width, std::min(widest, logical.x + logical.width));
        // The bottom of the last line kept, so it includes the line's offset from the top, not
        // just its own height.
        height = bottom;
        first = false;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return {0, 0, static_cast<double>(width) / PANGO_SCALE,
            static_cast<double>(height) / PANGO_SCALE};
}

int TextMeasure::lineCount(const std::string& text, const Font& font, double width) {
    PangoLayout* layout = sharedLayout();
    pango_layout_set_font_description(layout, FontSystem::shared().description(font));
    pango_layout_set_width(layout, toPango(width));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return pango_layout_get_line_count(layout);
}

double TextMeasure::lineHeight(const Font& font) {
    // Keyed by point size and weight only; Font fields outside the key share an entry.
    static std::map<std::pair<double, Font::Weight>, double> cache;
    auto key = std::make_pair(font.pointSize, font.weight);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // "Ag" is two bytes, at most kLongRun, so visiblePart returns it whole without building a
    // CutBox, which would call lineHeight again.
    double h = boundingRect("Ag", font, {1e6, 1e6}).height();
    cache.emplace(key, h);
    return h;
}

}  // namespace gfx
