/*
 * Turns a page's markup into a litehtml document that can be laid out, painted and queried, and
 * gives scripts their view of it. The constructor measures the page with PageShape and cuts
 * overlong style text. ParsedTree then reports where each style attribute lies, each one passes
 * through a StyleFilter, and only then is the document built on a PageContainer that draws and
 * fetches for it. If any bound is passed, no document is made and every query answers empty.
 * Scripts reach elements through integer handles kept as weak pointers, and each change they make
 * lays the page out again at the last width.
 */
#include "platform/ui/web/HtmlDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include "platform/ui/web/DefaultStyle.h"
#include "platform/ui/web/PageShape.h"
#include "platform/ui/web/ParsedTree.h"

namespace ui::web {

namespace {

// One engine context, with the default stylesheet loaded once, is shared by every document; it is
// never freed, so no document can outlive it.
litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;  // lives as long as the process, as documents may
        c->load_master_stylesheet(kDefaultStyle);
        return c;
    }();
    return *context;
}

// The page with its style text past the bound cut off, at the end of a rule: the engine would
// make an element of every word of it before any filter sees it.
std::string withStyleTextBounded(const std::string& html, const PageShape& shape) {
    std::string out;
    // `left` is how much of the bound the remaining spans may still use; `from` is where the next
    // copy of the page starts.
    std::size_t from = 0, left = StyleFilter::kMaxStyleBytes;
    for (const auto& span : shape.styleTexts) {
        std::size_t keep = std::min(span.size, left);
        // A span that passes the bound keeps only up to its last '}' inside the allowed bytes.
        // With bound B and spans of B+10 and 20 bytes, the first keeps through its last '}' before
        // byte B and `left` drops to 0. The second then keeps nothing: rfind on an empty piece
        // gives npos, and npos + 1 wraps to 0.
        if (keep < span.size)
            keep = std::string_view(html).substr(span.at, keep).rfind('}') + 1;  // npos + 1: none
        left -= std::min(left, span.size);
        // Copies the page up to the kept end of this span, then skips the rest of the span.
        out.append(html, from, span.at + keep - from);
        from = span.at + span.size;
    }
    // Copies the rest of the page after the last span.
    out.append(html, from, std::string::npos);
    return out;
}

// An attribute's text holding that value.
std::string quotedAttribute(std::string_view value) {
    // Only the quote and the ampersand are escaped, as the value is written between double quotes:
    // a"b&c becomes "a&quot;b&amp;c".
    std::string out = "\"";
    for (char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out + "\"";
}

// The page with its style attributes as the filter admits them, written anew into `out` where
// they changed (left empty when none did); false when one that changed is not where the parser
// said.
bool admitStyleAttributes(std::string_view page, std::vector<ParsedTree::StyleAttribute> styles,
                          StyleFilter& filter, std::string& out) {
    // Sorted by position so the page is copied once, front to back, with each changed value
    // replacing the `size` bytes at `at`.
    std::sort(styles.begin(), styles.end(),
              [](const auto& a, const auto& b) { return a.at < b.at; });
    std::size_t from = 0;
    for (const auto& style : styles) {
        std::string admitted = filter.admitInline(style.value);
        // Unchanged values stay in place and are copied along with the text around them.
        if (admitted == style.value)
            continue;
        // A changed attribute with no size, or one starting before the previous one ended, cannot
        // be replaced, so the whole rewrite gives up.
        if (style.size == 0 || style.at < from)
            return false;
        out.append(page.substr(from, style.at - from)).append(quotedAttribute(admitted));
        from = style.at + style.size;
    }
    // `from` stays 0 only when nothing was replaced; `out` then stays empty, telling the caller to
    // use the page as it is.
    if (from > 0)
        out.append(page.substr(from));
    return true;
}

// What the engine reads of a text it is handed as a C string.
std::string asEngineReads(const std::string& text) {
    // Stops at the first NUL: a text holding a NUL after "a" comes back as "a".
    return text.c_str();
}

// Drops leading and trailing whitespace and turns each inner run into one space, so "  a \n b "
// gives "a b". A space is written only when a non-space follows it, and only if something came
// before.
std::string collapsedSpaces(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Inline, inline-text and inline-block boxes count as part of a line; any other display splits the
// text into separate lines.
bool isInline(litehtml::style_display display) {
    return display == litehtml::display_inline || display == litehtml::display_inline_text ||
           display == litehtml::display_inline_block;
}

gfx::Rect rectOf(const litehtml::position& p) {
    return {double(p.x), double(p.y), double(p.width), double(p.height)};
}

// An empty rect counts as nothing, so a union can start from a default rect.
gfx::Rect unionOf(const gfx::Rect& a, const gfx::Rect& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Walks the rendered tree, skipping subtrees that are undisplayed or not visible. A picture gives
// a line of its alt text. An element with only inline children gives one line of all its text,
// with its own box. Otherwise the inline runs between blocks and pictures are gathered, each is
// flushed as a line when a block or picture follows, and the blocks are walked in turn.
void collectLines(const litehtml::element::ptr& element, std::vector<HtmlDocument::TextLine>& out) {
    if (!element || element->get_display() == litehtml::display_none ||
        element->get_visibility() != litehtml::visibility_visible)
        return;
    const char* tag = element->get_tagName();
    if (tag && std::string_view(tag) == "img") {
        const char* alt = element->get_attr("alt");
        out.push_back(
            {alt ? collapsedSpaces(alt) : std::string(), rectOf(element->get_placement()), true});
        return;
    }
    // This first pass only decides which case applies; undisplayed children do not count toward
    // it.
    bool hasBlocks = false;
    bool hasPictures = false;
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        auto child = element->get_child(static_cast<int>(i));
        if (!child || child->get_display() == litehtml::display_none)
            continue;
        if (!isInline(child->get_display()))
            hasBlocks = true;
        if (child->get_tagName() && std::string_view(child->get_tagName()) == "img")
            hasPictures = true;
    }
    if (!hasBlocks && !hasPictures) {
        std::string text;
        element->get_text(text);
        text = collapsedSpaces(text);
        if (!text.empty())
            out.push_back({text, rectOf(element->get_placement()), false});
        return;
    }
    // Mixed content: runs of inline text between the blocks become lines of their own.
    std::string run;
    gfx::Rect runRect;
    auto flush = [&] {
        std::string text = collapsedSpaces(run);
        if (!text.empty())
            out.push_back({text, runRect, false});
        run.clear();
        runRect = {};
    };
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        auto child = element->get_child(static_cast<int>(i));
        if (!child)
            continue;
        bool picture = child->get_tagName() && std::string_view(child->get_tagName()) == "img";
        if (isInline(child->get_display()) && !picture) {
            // get_text appends, so consecutive inline children join into one run, and the run's
            // rect grows to cover each of them.
            child->get_text(run);
            gfx::Rect r = rectOf(child->get_placement());
            runRect = unionOf(runRect, r);
            continue;
        }
        // The run is flushed before descending, so lines come out in reading order.
        flush();
        collectLines(child, out);
    }
    flush();
}

}  // namespace

HtmlDocument::HtmlDocument(const std::string& html, std::string url, const PageResources& resources)
    : url_(std::move(url)), container_(std::make_unique<PageContainer>(url_, resources)) {
    // Counts words and spaces the way the container's splitter cuts text, which is how the engine
    // makes its text elements; PageShape uses the count to estimate the tree's size.
    auto pieces = [this](std::string_view text) {
        std::size_t count = 0;
        auto one = [&count](const litehtml::tchar_t*) { ++count; };
        container_->split_text(std::string(text).c_str(), one, one);
        return count;
    };
    PageShape shape = PageShape::of(html, pieces, kMaxDepth);
    std::size_t styleBytes = 0;
    for (const auto& span : shape.styleTexts)
        styleBytes += span.size;
    std::string bounded;
    // With too much style text, the text is cut and the shape is measured again on what is left,
    // since that is the page that gets built.
    if (styleBytes > StyleFilter::kMaxStyleBytes) {
        bounded = withStyleTextBounded(html, shape);
        shape = PageShape::of(bounded, pieces, kMaxDepth);
    }
    const std::string& page = styleBytes > StyleFilter::kMaxStyleBytes ? bounded : html;
    auto fits = [](const PageShape& s) {
        return s.depth <= kMaxDepth && s.tables <= kMaxTableDepth &&
               s.memoryEstimate() <= kMemoryBudget && s.attributePairs <= kMaxAttributePairs;
    };
    // Any bound passed leaves document_ null, so the page shows nothing and every query answers
    // empty.
    if (!fits(shape))
        return;
    // The engine builds what its parser makes of the page (up to its first NUL, as it reads it).
    std::vector<ParsedTree::StyleAttribute> styles;
    // The bounds are checked again after raise, which is given the shape and fills `styles` with
    // each style attribute's place and value.
    ParsedTree::raise(page.c_str(), shape, styles);
    if (!fits(shape))
        return;
    // The filter is kept for the document's life, because stylesheets and later script style
    // changes pass through it.
    styleFilter_ = std::make_unique<StyleFilter>(shape);
    std::string restyled;
    // c_str() makes positions match the NUL-cut text the engine will read. If a changed attribute
    // is not where it was reported, the page is dropped rather than built with an unfiltered
    // style.
    if (!admitStyleAttributes(page.c_str(), std::move(styles), *styleFilter_, restyled))
        return;
    // The filter must be set before the build, because the container's style elements are made
    // during it and take the filter when made.
    container_->setStyleFilter(styleFilter_.get());
    document_ = litehtml::document::createFromUTF8(
        restyled.empty() ? page.c_str() : restyled.c_str(), container_.get(), &sharedContext());
}

HtmlDocument::~HtmlDocument() {
    document_.reset();  // before the container it draws with
}

const std::set<std::string>& HtmlDocument::wantedStylesheets() const {
    return container_->wantedStylesheets();
}

const std::set<std::string>& HtmlDocument::wantedImages() const {
    return container_->wantedImages();
}

const std::vector<std::string>& HtmlDocument::scripts() const {
    return container_->scripts();
}

void HtmlDocument::layout(double width, double viewportHeight) {
    // A negative width becomes 0; the viewport height is kept as given.
    width_ = std::max(0.0, width);
    viewportHeight_ = viewportHeight;
    relayout();
}

void HtmlDocument::relayout() {
    // The viewport is set first, because the engine reads it through the container (client rect,
    // media features) while rendering.
    container_->setViewport(width_, viewportHeight_);
    // The engine lays out at whole points, so the fraction of the width is dropped.
    if (document_)
        document_->render(static_cast<int>(width_));
}

double HtmlDocument::height() const {
    // A negative engine height reads as 0, as does a page with no document.
    return document_ ? std::max(0, document_->height()) : 0.0;
}

std::string HtmlDocument::title() const {
    return container_->title();
}

void HtmlDocument::paint(gfx::Canvas& canvas, gfx::Point origin, gfx::Rect visible) {
    if (!document_)
        return;
    // The container draws only while it holds a canvas. Clearing it afterwards also restores any
    // clip the engine left saved.
    container_->setCanvas(&canvas);
    // The origin is truncated and the size rounded up, so a partly visible point is still inside
    // the clip.
    litehtml::position clip(static_cast<int>(visible.x()), static_cast<int>(visible.y()),
                            static_cast<int>(std::ceil(visible.width())),
                            static_cast<int>(std::ceil(visible.height())));
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), static_cast<int>(origin.x),
                    static_cast<int>(origin.y), &clip);
    container_->setCanvas(nullptr);
}

HtmlDocument::TapTarget HtmlDocument::tapTargetAt(gfx::Point point) {
    TapTarget target;
    if (!document_ || !document_->root())
        return target;
    int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    // Finds the deepest element at the point; the walk up through its parents picks the nearest
    // onclick and the nearest link.
    auto hit = document_->root()->get_element_by_point(x, y, x, y);
    for (auto el = hit; el; el = el->parent()) {
        // Only the nearest non-empty onclick counts; an empty one lets an outer handler win.
        if (target.onclick.empty()) {
            if (const char* onclick = el->get_attr("onclick"); onclick && *onclick) {
                target.onclick = onclick;
                target.element = handleOf(el);
            }
        }
        const char* tag = el->get_tagName();
        if (target.link.empty() && tag && std::string_view(tag) == "a") {
            // resolve gives empty for anything that does not end as an http or https address, so
            // such an anchor leaves the link open for an outer one.
            if (const char* href = el->get_attr("href"))
                target.link = container_->resolve(href);
        }
    }
    return target;
}

std::vector<HtmlDocument::TextLine> HtmlDocument::textLines() {
    std::vector<TextLine> lines;
    if (document_)
        collectLines(document_->root(), lines);
    return lines;
}

std::optional<gfx::Rect> HtmlDocument::textRect(const std::string& text, const gfx::Rect& line) {
    // The sought text is collapsed the same way collectLines made the line, so it can be found
    // among the joined words.
    std::string wanted = collapsedSpaces(text);
    if (!document_ || wanted.empty())
        return std::nullopt;
    // The words of the line in order, joined as the line's text is.
    struct Word {
        std::size_t start, end;
        gfx::Rect rect;
    };
    std::vector<Word> words;
    std::string joined;
    // Walks depth first in document order: children are pushed last to first, so the first child
    // pops next.
    std::vector<litehtml::element::ptr> stack{document_->root()};
    while (!stack.empty()) {
        auto el = stack.back();
        stack.pop_back();
        if (!el || el->get_display() == litehtml::display_none)
            continue;
        if (auto word = std::dynamic_pointer_cast<litehtml::el_text>(el)) {
            gfx::Rect rect = rectOf(el->get_placement());
            // Only text pieces whose boxes meet the line's rect are joined, which leaves out the
            // text of other lines.
            if (!rect.intersects(line))
                continue;
            if (std::dynamic_pointer_cast<litehtml::el_space>(el)) {
                // A space adds at most one ' ' and none at the start, matching collapsedSpaces;
                // spaces get no word entry.
                if (!joined.empty() && joined.back() != ' ')
                    joined += ' ';
                continue;
            }
            std::string piece;
            el->get_text(piece);
            // Each word records its range in `joined`, so a match can be mapped back to boxes.
            words.push_back({joined.size(), joined.size() + piece.size(), rect});
            joined += piece;
            continue;
        }
        for (std::size_t i = el->get_children_count(); i > 0; --i)
            stack.push_back(el->get_child(static_cast<int>(i - 1)));
    }
    auto at = joined.find(wanted);
    if (at == std::string::npos)
        return std::nullopt;
    std::optional<gfx::Rect> found;
    for (const auto& word : words) {
        // Words overlapping the match are united. With joined "Hello world" and wanted "lo wo", at
        // is 3, and Hello [0,5) and world [6,11) both overlap. If world's box starts below Hello's
        // bottom, the loop stops and only Hello's box is returned.
        if (word.end <= at || word.start >= at + wanted.size())
            continue;
        if (found && word.rect.minY() >= found->maxY())
            break;  // the text goes on to the next row
        found = found ? unionOf(*found, word.rect) : word.rect;
    }
    return found;
}

double HtmlDocument::documentHeight() {
    return height();
}

int HtmlDocument::handleOf(const std::shared_ptr<litehtml::element>& element) {
    // Each element gets the handle one past its index, so 0 never names one, and an element
    // already listed gets its old handle back. Entries are never removed, so a handle keeps naming
    // the same element for the page's life.
    for (std::size_t i = 0; i < handles_.size(); ++i)
        if (handles_[i].lock() == element)
            return static_cast<int>(i + 1);
    handles_.push_back(element);
    return static_cast<int>(handles_.size());
}

std::shared_ptr<litehtml::element> HtmlDocument::elementOf(int handle) const {
    // Handles out of range, and those whose element is gone, give null.
    if (handle <= 0 || static_cast<std::size_t>(handle) > handles_.size())
        return nullptr;
    return handles_[handle - 1].lock();
}

int HtmlDocument::elementById(const std::string& id) {
    if (!document_ || id.empty())
        return 0;
    // The walk is in document order, so the first element with the id wins.
    std::vector<litehtml::element::ptr> stack{document_->root()};
    while (!stack.empty()) {
        auto el = stack.back();
        stack.pop_back();
        if (!el)
            continue;
        if (const char* own = el->get_attr("id"); own && id == own)
            return handleOf(el);
        for (std::size_t i = el->get_children_count(); i > 0; --i)
            stack.push_back(el->get_child(static_cast<int>(i - 1)));
    }
    return 0;
}

std::string HtmlDocument::tagName(int element) {
    auto el = elementOf(element);
    const char* tag = el ? el->get_tagName() : nullptr;
    std::string name = tag ? tag : "";
    // Upper-cased; an unknown handle gives an empty name.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::optional<std::string> HtmlDocument::attribute(int element, const std::string& name) {
    auto el = elementOf(element);
    const char* value = el ? el->get_attr(name.c_str()) : nullptr;
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void HtmlDocument::setAttribute(int element, const std::string& scriptName,
                                const std::string& scriptValue) {
    // The engine reads both up to their first NUL: so are they checked.
    std::string name = asEngineReads(scriptName), value = asEngineReads(scriptValue);
    auto el = elementOf(element);
    if (!el || name.empty())
        return;
    // The name is matched without case, so any spelling of style passes the value through the
    // filter, and what is stored is what the filter admits.
    std::string lower = name;
    litehtml::lcase(lower);
    if (lower == "style" && styleFilter_)
        el->set_attr(name.c_str(), styleFilter_->admitInline(value).c_str());
    else
        el->set_attr(name.c_str(), value.c_str());
    if (name == "style" || name == "class") {
        // A style or class change restyles the element and lays the page out again, so the change
        // shows.
        el->refresh_styles();
        el->parse_styles(true);
        relayout();
    }
}

void HtmlDocument::setText(int element, const std::string& text) {
    auto el = elementOf(element);
    if (!el || !document_)
        return;
    // Children are removed from the front until none is left; the break ends the loop if the
    // engine refuses a removal.
    while (el->get_children_count() > 0)
        if (!el->removeChild(el->get_child(0)))
            break;
    // The text as the parser makes it of markup: words and spaces, styled by the element they
    // are in. Past kMaxScriptTextPieces it is cut: its layout would outgrow the page's budget.
    auto room = [this] {
        // The count is kept across all calls, so once it is spent, later calls still empty the
        // element but add nothing.
        if (scriptTextPieces_ >= kMaxScriptTextPieces)
            return false;
        ++scriptTextPieces_;
        return true;
    };
    std::vector<litehtml::element::ptr> pieces;
    container_->split_text(
        text.c_str(),
        [&](const litehtml::tchar_t* word) {
            if (room())
                pieces.push_back(std::make_shared<litehtml::el_text>(word, document_));
        },
        [&](const litehtml::tchar_t* space) {
            if (room())
                pieces.push_back(std::make_shared<litehtml::el_space>(space, document_));
        });
    // The pieces are made outside the engine's parser, so each is styled only after it is
    // appended, under its new parent.
    for (auto& piece : pieces) {
        el->appendChild(piece);
        piece->parse_styles();
    }
    relayout();
}

}  // namespace ui::web
