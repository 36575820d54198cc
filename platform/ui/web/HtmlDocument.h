#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/ScriptPage.h"
#include "platform/ui/web/StyleFilter.h"

namespace ui::web {

// One parsed page: laid out at a width, painted on a canvas, asked what is where, and what its
// scripts see of it. Sizes are in points.
class HtmlDocument : public ScriptPage {
  public:
    // A line of the page's text and where it lies (page coordinates).
    struct TextLine {
        std::string text;  // a picture's: its alternative text
        gfx::Rect rect;
        bool picture = false;
    };
    // What a tap at a point reaches: the nearest element with a click handler, and the nearest
    // link with a web address; each may be missing.
    struct TapTarget {
        int element = 0;
        std::string onclick;
        std::string link;
    };

    // Pages nested deeper than these are not shown: layout time grows with the square of the
    // depth (and its recursion would exhaust the stack), and doubles with each nested table.
    static constexpr std::size_t kMaxDepth = 256;
    static constexpr std::size_t kMaxTableDepth = 8;
    // Nor are pages whose tree would take more than this (bytes, as estimated from their tags
    // and text, and from the tree the engine's parser makes of them); and text that scripts set
    // is cut once they have set this many words and spaces in all, over the page's life.
    static constexpr double kMemoryBudget = 48.0 * (1 << 20);
    static constexpr std::size_t kMaxScriptTextPieces = 50000;
    // Nor are pages whose tags' attributes squared, summed, pass this: the parser compares each
    // attribute of a tag with those before it (a tag of 100,000 takes a minute).
    static constexpr double kMaxAttributePairs = 1 << 25;

    // resources must outlive the document.
    HtmlDocument(const std::string& html, std::string url, const PageResources& resources);
    ~HtmlDocument() override;

    bool isEmpty() const { return !document_; }
    const std::set<std::string>& wantedStylesheets() const;
    const std::set<std::string>& wantedImages() const;
    const std::vector<std::string>& scripts() const;

    void layout(double width, double viewportHeight);
    double width() const { return width_; }
    double height() const;
    std::string title() const;

    void paint(gfx::Canvas& canvas, gfx::Point origin, gfx::Rect visible);
    TapTarget tapTargetAt(gfx::Point point);
    // The page's visible text, one line per block, pictures by their alternative text.
    std::vector<TextLine> textLines();
    // Where a text of a line (within `line`, a line's rect) is drawn: the words it spans on the
    // first row they take; none when the line does not hold it.
    std::optional<gfx::Rect> textRect(const std::string& text, const gfx::Rect& line);

    // ScriptPage
    double documentHeight() override;
    std::string documentTitle() override { return title(); }
    std::string locationHref() override { return url_; }
    double viewportWidth() override { return width_; }
    int elementById(const std::string& id) override;
    std::string tagName(int element) override;
    std::optional<std::string> attribute(int element, const std::string& name) override;
    void setAttribute(int element, const std::string& name, const std::string& value) override;
    void setText(int element, const std::string& text) override;

  private:
    int handleOf(const std::shared_ptr<litehtml::element>& element);
    std::shared_ptr<litehtml::element> elementOf(int handle) const;
    void relayout();

    std::string url_;
    std::unique_ptr<StyleFilter> styleFilter_;
    std::unique_ptr<PageContainer> container_;
    std::shared_ptr<litehtml::document> document_;
    std::vector<std::weak_ptr<litehtml::element>> handles_;
    std::size_t scriptTextPieces_ = 0;
    double width_ = 0;
    double viewportHeight_ = 0;
};

}  // namespace ui::web
