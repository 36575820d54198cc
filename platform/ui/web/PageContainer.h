#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureBudget.h"
#include "platform/ui/web/StyleFilter.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace ui::web {

// What a page has fetched so far: style sheets and pictures by absolute address. It outlives
// the documents made with it.
struct PageResources {
    // The decoded bytes all of a page's pictures may take: a picture past them is not decoded
    // and shows as a missing one. A page's pictures are kept for as long as it is shown, beside
    // the picture cache's own limit.
    static constexpr std::size_t kMaxPictureBytes = 64u << 20;

    std::map<std::string, std::string> stylesheets;
    std::map<std::string, std::shared_ptr<gfx::Image>> images;
    std::shared_ptr<gfx::PictureBudget> pictureBudget =
        std::make_shared<gfx::PictureBudget>(kMaxPictureBytes);
};

// litehtml's window on our graphics: fonts and measurement through Pango, drawing through a
// Canvas, style sheets and pictures from the page's resources. Addresses resolve against the
// page's own address only (http and https); a page without one resolves nothing relative.
class PageContainer : public litehtml::document_container {
  public:
    PageContainer(std::string baseUrl, const PageResources& resources);
    ~PageContainer();
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // An absolute http(s) address for a reference, or "" when there is none.
    std::string resolve(const std::string& reference, const std::string& base = {}) const;

    const std::set<std::string>& wantedStylesheets() const { return wantedStylesheets_; }
    const std::set<std::string>& wantedImages() const { return wantedImages_; }

    const std::string& title() const { return title_; }
    // The texts of the page's scripts, in document order.
    const std::vector<std::string>& scripts() const;

    void setViewport(double width, double height);
    // What of the page's style sheets reaches the engine; all of them without one.
    void setStyleFilter(StyleFilter* filter) { styleFilter_ = filter; }
    // The canvas drawing goes to while the page is painted.
    void setCanvas(gfx::Canvas* canvas);

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const char* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // The words and spaces of a text (see TextPieces).
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override;

  private:
    struct PageFont;
    class LinkElement;
    class ScriptElement;
    class StyleElement;

    std::shared_ptr<gfx::Image> imageFor(const char* src, const char* baseurl) const;

    std::string baseUrl_;
    const PageResources& resources_;
    std::set<std::string> wantedStylesheets_;
    std::set<std::string> wantedImages_;
    std::string title_;
    std::vector<std::weak_ptr<ScriptElement>> scriptElements_;
    mutable std::vector<std::string> scripts_;
    std::vector<std::unique_ptr<PageFont>> fonts_;
    PangoContext* context_ = nullptr;
    PangoLayout* layout_ = nullptr;
    double viewportWidth_ = 0;
    double viewportHeight_ = 0;
    gfx::Canvas* canvas_ = nullptr;
    StyleFilter* styleFilter_ = nullptr;
    int clipDepth_ = 0;
};

}  // namespace ui::web
