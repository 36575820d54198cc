/*
 * Serves as the litehtml container for one page. It makes fonts, measures and draws text with
 * Pango and the app's canvas, draws backgrounds, borders and list markers, and answers the
 * engine's questions about viewport, media and language. It fetches nothing itself: images and
 * imported stylesheets come from PageResources by resolved web address, and those not there are
 * recorded as wanted. Its own elements replace style, link and script tags, so stylesheets pass
 * the StyleFilter, unreadable media turn a sheet off, and script text is kept. Drawing happens
 * only while a canvas is set, and clips saved on it are counted so they can be undone.
 */
#include "platform/ui/web/PageContainer.h"

#include <litehtml/el_link.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/foundation/Url.h"
#include "platform/graphics/FontSystem.h"
#include "platform/ui/web/TextPieces.h"

namespace ui::web {

namespace {

constexpr int kDefaultFontSize = 16;

// Alpha arrives as 0–255 and is scaled to 0–1.
gfx::Color colorOf(const litehtml::web_color& c) {
    return gfx::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
}

gfx::Rect boxOf(const litehtml::position& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
            static_cast<double>(p.height)};
}

// Only http and https addresses with a host count; anything else is treated as unreachable.
bool isWebAddress(const std::string& url) {
    auto parsed = foundation::Url::parse(url);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https") &&
           !parsed->host.empty();
}

}  // namespace

// The engine's font handle is the address of one of these, owned by fonts_: the font, its
// decorations, and its ascent and descent rounded up to whole points.
struct PageContainer::PageFont {
    gfx::Font font;
    unsigned int decoration = 0;
    int ascent = 0;
    int descent = 0;
};

// Keeps a script's text, which litehtml's own script element does not give out.
class PageContainer::ScriptElement : public litehtml::element {
  public:
    explicit ScriptElement(const std::shared_ptr<litehtml::document>& doc) : element(doc) {}
    // The child is not kept; only its text is appended to `text`.
    bool appendChild(const ptr& el) override {
        if (el)
            el->get_text(text);
        return true;
    }
    const char* get_tagName() const override { return "script"; }
    std::string text;
};

// Hands its style text to the page through the page's style filter.
class PageContainer::StyleElement : public litehtml::element {
  public:
    StyleElement(const std::shared_ptr<litehtml::document>& doc, StyleFilter* filter)
        : element(doc), filter_(filter) {}
    bool appendChild(const ptr& el) override {
        if (el)
            el->get_text(text_);
        return true;
    }
    // Adds the gathered text to the document as one stylesheet, filtered when a filter exists,
    // under the media attribute if there is one.
    void parse_attributes() override {
        auto doc = get_document();
        if (!doc)
            return;
        if (media_ && !StyleFilter::mediaReadable(*media_))
            return;  // media no one can tell: the sheet applies nowhere
        std::string css = filter_ ? filter_->admit(text_) : text_;
        doc->add_stylesheet(css.c_str(), nullptr, media_ ? media_->c_str() : nullptr);
    }
    // Only media is recorded; every other attribute of a style tag is dropped.
    void set_attr(const char* name, const char* value) override {
        if (name && value && std::string_view(name) == "media")
            media_ = value;
    }
    const char* get_attr(const char* name, const char* def) const override {
        return name && media_ && std::string_view(name) == "media" ? media_->c_str() : def;
    }
    const char* get_tagName() const override { return "style"; }

  private:
    StyleFilter* filter_;
    std::string text_;
    std::optional<std::string> media_;
};

// The engine's own link element, whose sheet stays off when the engine cannot read its media.
class PageContainer::LinkElement : public litehtml::el_link {
  public:
    using el_link::el_link;

  protected:
    // With unreadable media, only the plain tag parsing runs and el_link's own is skipped, so the
    // sheet is not loaded; links without media go through el_link as usual.
    void parse_attributes() override {
        const char* media = get_attr("media");
        if (media && !StyleFilter::mediaReadable(media))
            return litehtml::html_tag::parse_attributes();
        el_link::parse_attributes();
    }
};

PageContainer::PageContainer(std::string baseUrl, const PageResources& resources)
    : baseUrl_(std::move(baseUrl)), resources_(resources) {
    // One Pango context and one layout are made here and reused for every measurement; the
    // destructor releases both.
    context_ = gfx::FontSystem::shared().createContext();
    layout_ = pango_layout_new(context_);
}

PageContainer::~PageContainer() {
    g_object_unref(layout_);
    g_object_unref(context_);
}

std::string PageContainer::resolve(const std::string& reference, const std::string& base) const {
    // Spaces, tabs and line ends around the reference are dropped. An all-space reference gives
    // empty, as does anything that does not end as an http or https address.
    std::string trimmed = reference;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    // On an all-space text the first erase empties it; find_last_not_of then gives npos, and npos
    // + 1 wraps to 0, which erases nothing.
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    if (trimmed.empty())
        return {};
    if (isWebAddress(trimmed))
        return trimmed;
    // A base given by the engine wins over the page's own address.
    const std::string& from = base.empty() ? baseUrl_ : base;
    if (!isWebAddress(from))
        return {};  // nothing relative without a web address to start from
    std::string resolved = foundation::resolveUrl(from, trimmed);
    return isWebAddress(resolved) ? resolved : std::string();
}

const std::vector<std::string>& PageContainer::scripts() const {
    // Rebuilt at each call from the script elements still alive, in the order they were made; its
    // contents change at the next call.
    scripts_.clear();
    for (const auto& weak : scriptElements_)
        if (auto script = weak.lock())
            scripts_.push_back(script->text);
    return scripts_;
}

void PageContainer::setViewport(double width, double height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void PageContainer::setCanvas(gfx::Canvas* canvas) {
    // Clips left saved by set_clip are restored on the old canvas before switching, so each canvas
    // gets as many restores as saves.
    while (canvas_ && clipDepth_ > 0) {
        canvas_->restore();
        --clipDepth_;
    }
    canvas_ = canvas;
}

litehtml::uint_ptr PageContainer::create_font(const char*, int size, int weight,
                                              litehtml::font_style, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    // One family for every page, as for the rest of the screens; italics are drawn upright.
    auto font = std::make_unique<PageFont>();
    // Sizes are held between 1 and 400 points. Weight 600 and up is bold, 300 and down is light,
    // and the rest is regular; the family and style asked for are not used.
    double points = std::clamp(size, 1, 400);
    font->font = weight >= 600   ? gfx::Font::boldSystemFont(points)
                 : weight <= 300 ? gfx::Font::lightSystemFont(points)
                                 : gfx::Font::systemFont(points);
    font->decoration = decoration;
    PangoFontMetrics* metrics = pango_context_get_metrics(
        context_, gfx::FontSystem::shared().description(font->font), nullptr);
    // Pango metrics are in Pango units; dividing by PANGO_SCALE and rounding up gives whole points
    // no smaller than the font's metrics.
    font->ascent = static_cast<int>(
        std::ceil(static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE));
    font->descent = static_cast<int>(
        std::ceil(static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE));
    pango_font_metrics_unref(metrics);
    if (fm) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        // The x-height is taken as half the ascent: an ascent of 13 gives 6.
        fm->x_height = font->ascent / 2;
        // Spaces are drawn only for decorated text, so underlines and strike-throughs run across
        // them.
        fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    fonts_.push_back(std::move(font));
    // The handle is the PageFont's address. It stays valid until delete_font erases it, since the
    // unique_ptr keeps the object in place while the vector grows.
    return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
}

void PageContainer::delete_font(litehtml::uint_ptr font) {
    std::erase_if(fonts_, [font](const auto& f) {
        return reinterpret_cast<litehtml::uint_ptr>(f.get()) == font;
    });
}

int PageContainer::text_width(const char* text, litehtml::uint_ptr font) {
    auto* f = reinterpret_cast<PageFont*>(font);
    if (!f || !text || !*text)
        return 0;
    pango_layout_set_font_description(layout_, gfx::FontSystem::shared().description(f->font));
    pango_layout_set_text(layout_, text, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // The width of the logical extents on the shared layout, rounded up to a whole point.
    return static_cast<int>(std::ceil(static_cast<double>(logical.width) / PANGO_SCALE));
}

void PageContainer::draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
    auto* f = reinterpret_cast<PageFont*>(font);
    if (!canvas_ || !f || !text || !*text)
        return;
    gfx::TextStyle style;
    style.font = f->font;
    style.color = colorOf(color);
    style.alignment = gfx::TextAlignment::Left;
    style.numberOfLines = 1;
    style.verticallyCentered = false;
    gfx::Rect box = boxOf(pos);
    // Room to spare: the measured width is rounded, and a word must never be cut.
    canvas_->drawText(text, {box.x(), box.y(), box.width() + 64, box.height()}, style);
    // Decorations are drawn by hand from the baseline, which lies one ascent below the top. The
    // underline sits 1.5 points under it, and the strike-through 0.3 of the ascent above it, so an
    // ascent of 10 puts it 3 points up.
    double baseline = pos.y + f->ascent;
    double width = pos.width;
    if (f->decoration & litehtml::font_decoration_underline)
        canvas_->strokeLine({box.x(), baseline + 1.5}, {box.x() + width, baseline + 1.5}, 1,
                            style.color);
    if (f->decoration & litehtml::font_decoration_linethrough) {
        double middle = baseline - f->ascent * 0.3;
        canvas_->strokeLine({box.x(), middle}, {box.x() + width, middle}, 1, style.color);
    }
}

int PageContainer::pt_to_px(int pt) const {
    // Converts at 96 pixels to 72 points, rounded: 12pt gives 16.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

int PageContainer::get_default_font_size() const {
    return kDefaultFontSize;
}

const char* PageContainer::get_default_font_name() const {
    return "sans-serif";
}

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    if (!canvas_)
        return;
    gfx::Rect box = boxOf(marker.pos);
    gfx::Color color = colorOf(marker.color);
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_square:
            canvas_->fillRect(box, color);
            return;
        case litehtml::list_style_type_circle:
            canvas_->strokeRoundedRect(box, box.width() / 2, 1, color);
            return;
        case litehtml::list_style_type_disc:
            canvas_->fillEllipse(box, color);
            return;
        // Numbered and any other kinds draw the index and a dot, right-aligned in a 64-point box
        // ending at the marker's right edge and centred on it vertically, so long numbers grow
        // leftward.
        default: {
            auto* f = reinterpret_cast<PageFont*>(marker.font);
            if (!f)
                return;
            gfx::TextStyle style;
            style.font = f->font;
            style.color = color;
            style.alignment = gfx::TextAlignment::Right;
            std::string number = std::to_string(marker.index) + ".";
            double lineHeight = f->ascent + f->descent;
            canvas_->drawText(
                number, {box.maxX() - 64, box.center().y - lineHeight / 2, 64, lineHeight}, style);
        }
    }
}

std::shared_ptr<gfx::Image> PageContainer::imageFor(const char* src, const char* baseurl) const {
    // An image is looked up only by its resolved address; a source that does not resolve gives
    // null.
    std::string url = resolve(src ? src : "", baseurl ? baseurl : "");
    if (url.empty())
        return nullptr;
    auto found = resources_.images.find(url);
    return found == resources_.images.end() ? nullptr : found->second;
}

void PageContainer::load_image(const char* src, const char* baseurl, bool) {
    std::string url = resolve(src ? src : "", baseurl ? baseurl : "");
    // Images the page asks for that are missing from the resources are recorded as wanted.
    if (!url.empty() && !resources_.images.contains(url))
        wantedImages_.insert(url);
}

void PageContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz) {
    if (auto image = imageFor(src, baseurl)) {
        sz.width = static_cast<int>(std::lround(image->size().width));
        sz.height = static_cast<int>(std::lround(image->size().height));
    } else {
        // An image not in the resources has no size.
        sz.width = sz.height = 0;
    }
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    if (!canvas_)
        return;
    gfx::Rect clip = boxOf(bg.clip_box);
    // Only the top-left radius is used, for every corner.
    double radius = bg.border_radius.top_left_x;
    if (bg.image.empty()) {
        // A fully transparent colour draws nothing.
        if (bg.color.alpha == 0)
            return;
        if (radius > 0)
            canvas_->fillRoundedRect(clip, radius, colorOf(bg.color));
        else
            canvas_->fillRect(clip, colorOf(bg.color));
        return;
    }
    auto image = imageFor(bg.image.c_str(), bg.baseurl.c_str());
    if (!image)
        return;
    // One picture at its place; repeated backgrounds are drawn once.
    canvas_->save();
    if (radius > 0)
        canvas_->clipRoundedRect(clip, radius);
    else
        canvas_->clipRect(clip);
    canvas_->drawImage(
        *image,
        {static_cast<double>(bg.position_x), static_cast<double>(bg.position_y),
         static_cast<double>(bg.image_size.width), static_cast<double>(bg.image_size.height)});
    canvas_->restore();
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    if (!canvas_)
        return;
    gfx::Rect box = boxOf(draw_pos);
    auto visible = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none &&
               b.style != litehtml::border_style_hidden && b.color.alpha > 0;
    };
    const auto& l = borders.left;
    // A rounded outline is drawn only when all four sides are visible and equally wide, using the
    // left side's colour. Otherwise each visible side is a filled strip inside the box, with
    // square corners.
    bool uniform = visible(l) && l.width == borders.top.width && l.width == borders.right.width &&
                   l.width == borders.bottom.width && visible(borders.top) &&
                   visible(borders.right) && visible(borders.bottom);
    if (uniform && borders.radius.top_left_x > 0) {
        canvas_->strokeRoundedRect(box, borders.radius.top_left_x, l.width, colorOf(l.color));
        return;
    }
    if (visible(borders.top))
        canvas_->fillRect({box.x(), box.y(), box.width(), double(borders.top.width)},
                          colorOf(borders.top.color));
    if (visible(borders.bottom))
        canvas_->fillRect(
            {box.x(), box.maxY() - borders.bottom.width, box.width(), double(borders.bottom.width)},
            colorOf(borders.bottom.color));
    if (visible(l))
        canvas_->fillRect({box.x(), box.y(), double(l.width), box.height()}, colorOf(l.color));
    if (visible(borders.right))
        canvas_->fillRect(
            {box.maxX() - borders.right.width, box.y(), double(borders.right.width), box.height()},
            colorOf(borders.right.color));
}

void PageContainer::set_caption(const char* caption) {
    title_ = caption ? caption : "";
}

// A page cannot move its own base address: what it reaches stays tied to where it came from.
void PageContainer::set_base_url(const char*) {}

void PageContainer::link(const std::shared_ptr<litehtml::document>&,
                         const litehtml::element::ptr&) {}

// Taps are the web view's, not litehtml's.
void PageContainer::on_anchor_click(const char*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const char*) {}

// Capitalize changes only the text's first character, and only from a to z.
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // Letters outside ASCII keep their case.
    if (tt == litehtml::text_transform_uppercase)
        for (auto& c : text)
            c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    else if (tt == litehtml::text_transform_lowercase)
        for (auto& c : text)
            c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    else if (tt == litehtml::text_transform_capitalize && !text.empty() && text[0] >= 'a' &&
             text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl) {
    // Resolved against the importing sheet's base. An address not in the resources is recorded as
    // wanted, and the import text is left as the engine gave it.
    std::string address = resolve(url, baseurl);
    if (address.empty())
        return;
    auto found = resources_.stylesheets.find(address);
    if (found == resources_.stylesheets.end()) {
        wantedStylesheets_.insert(address);
        return;
    }
    text = styleFilter_ ? styleFilter_->admit(found->second) : found->second;
    // baseurl becomes the sheet's own address, so what the sheet refers to resolves from there.
    baseurl = address;
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&,
                             bool valid_x, bool valid_y) {
    if (!canvas_)
        return;
    // An axis the engine marks invalid is left unclipped, by spanning a million points on each
    // side of the origin.
    constexpr double kFar = 1e6;
    gfx::Rect clip = boxOf(pos);
    canvas_->save();
    canvas_->clipRect({valid_x ? clip.x() : -kFar, valid_y ? clip.y() : -kFar,
                       valid_x ? clip.width() : 2 * kFar, valid_y ? clip.height() : 2 * kFar});
    // Counted so that del_clip and setCanvas restore exactly what was saved.
    ++clipDepth_;
}

void PageContainer::del_clip() {
    // A del_clip with no matching save, or with no canvas set, does nothing.
    if (!canvas_ || clipDepth_ == 0)
        return;
    canvas_->restore();
    --clipDepth_;
}

void PageContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, static_cast<int>(viewportWidth_),
                                static_cast<int>(viewportHeight_));
}

std::shared_ptr<litehtml::element> PageContainer::create_element(
    const char* tag_name, const litehtml::string_map&,
    const std::shared_ptr<litehtml::document>& doc) {
    // Only style, link and script tags get container elements; null leaves every other tag to the
    // engine.
    if (tag_name && std::string(tag_name) == "style")
        return std::make_shared<StyleElement>(doc, styleFilter_);
    if (tag_name && std::string(tag_name) == "link")
        return std::make_shared<LinkElement>(doc);
    if (!tag_name || std::string(tag_name) != "script")
        return nullptr;
    auto script = std::make_shared<ScriptElement>(doc);
    // Only a weak pointer is kept; scripts() reads the text of those still alive.
    scriptElements_.push_back(script);
    return script;
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
    // Media queries see a colour screen the size of the viewport at 96 dpi.
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = static_cast<int>(viewportWidth_);
    media.height = media.device_height = static_cast<int>(viewportHeight_);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // Every page is given the same language and culture.
    language = "zh";
    culture = "zh-CN";
}

void PageContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                               const std::function<void(const char*)>& on_space) {
    // HtmlDocument uses this same splitter for its piece counts and for script text, so its counts
    // match the pieces the engine makes.
    if (text)
        TextPieces::split(text, on_word, on_space);
}

}  // namespace ui::web
