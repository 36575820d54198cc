#include "platform/ui/web/HtmlDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include "platform/ui/web/DefaultStyle.h"

namespace ui::web {

namespace {

litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;  // lives as long as the process, as documents may
        c->load_master_stylesheet(kDefaultStyle);
        return c;
    }();
    return *context;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// How deep a page's elements nest, and how deep its tables, read from its tags as the parser
// would build them: end tags close what they name when it is open, cells and rows close their
// open siblings, void elements and those that cannot hold blocks open no level. Scripts, styles
// and comments are skipped.
struct Nesting {
    std::size_t depth = 0;
    std::size_t tables = 0;
};

Nesting nestingOf(std::string_view html) {
    static const std::vector<std::string_view> kNoLevel = {
        "area", "base", "br",    "col",    "embed", "hr",  "img", "input",
        "link", "meta", "param", "source", "track", "wbr", "p",   "option"};
    // An element closes an open one of its group, searching no further than its boundary.
    struct Sibling {
        std::string_view name;
        std::vector<std::string_view> group, boundary;
    };
    static const std::vector<Sibling> kSiblings = {
        {"li", {"li"}, {"ul", "ol"}},          {"dt", {"dt", "dd"}, {"dl"}},
        {"dd", {"dt", "dd"}, {"dl"}},          {"tr", {"tr", "td", "th"}, {"table"}},
        {"td", {"td", "th"}, {"tr", "table"}}, {"th", {"td", "th"}, {"tr", "table"}},
    };
    auto has = [](const std::vector<std::string_view>& list, std::string_view name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    std::vector<std::string> open;
    std::size_t foreign = 0;  // inside svg or math, where "/>" closes an element
    Nesting most;
    auto popTo = [&](std::size_t index) {
        for (std::size_t k = index; k < open.size(); ++k)
            if (open[k] == "svg" || open[k] == "math")
                foreign = foreign > 0 ? foreign - 1 : 0;
        open.resize(index);
    };
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        bool closing = i + 1 < html.size() && html[i + 1] == '/';
        std::size_t nameStart = i + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        std::size_t tagEnd = html.find('>', nameEnd);
        if (nameEnd == nameStart || tagEnd == std::string_view::npos) {
            ++i;
            continue;
        }
        std::string name(html.substr(nameStart, nameEnd - nameStart));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        bool selfClosing = html[tagEnd - 1] == '/';
        i = tagEnd + 1;
        if (closing) {
            for (std::size_t k = open.size(); k > 0; --k)
                if (open[k - 1] == name) {
                    popTo(k - 1);
                    break;
                }
            continue;
        }
        if (name == "script" || name == "style") {
            std::size_t end = i;
            while ((end = html.find("</", end)) != std::string_view::npos &&
                   !startsWithNoCase(html, end + 2, name))
                end += 2;
            i = end == std::string_view::npos ? html.size() : end;
            continue;
        }
        if (has(kNoLevel, name) || (selfClosing && foreign > 0))
            continue;
        for (const auto& sibling : kSiblings) {
            if (sibling.name != name)
                continue;
            for (std::size_t k = open.size(); k > 0; --k) {
                if (has(sibling.boundary, open[k - 1]))
                    break;
                if (has(sibling.group, open[k - 1])) {
                    popTo(k - 1);
                    break;
                }
            }
        }
        if (name == "svg" || name == "math")
            ++foreign;
        open.push_back(name);
        most.depth = std::max(most.depth, open.size());
        if (name == "table")
            most.tables = std::max<std::size_t>(
                most.tables, std::count(open.begin(), open.end(), std::string("table")));
    }
    return most;
}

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

bool isInline(litehtml::style_display display) {
    return display == litehtml::display_inline || display == litehtml::display_inline_text ||
           display == litehtml::display_inline_block;
}

gfx::Rect rectOf(const litehtml::position& p) {
    return {double(p.x), double(p.y), double(p.width), double(p.height)};
}

gfx::Rect unionOf(const gfx::Rect& a, const gfx::Rect& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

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
            child->get_text(run);
            gfx::Rect r = rectOf(child->get_placement());
            runRect = unionOf(runRect, r);
            continue;
        }
        flush();
        collectLines(child, out);
    }
    flush();
}

}  // namespace

HtmlDocument::HtmlDocument(const std::string& html, std::string url, const PageResources& resources)
    : url_(std::move(url)), container_(std::make_unique<PageContainer>(url_, resources)) {
    Nesting nesting = nestingOf(html);
    if (nesting.depth > kMaxDepth || nesting.tables > kMaxTableDepth)
        return;
    document_ =
        litehtml::document::createFromUTF8(html.c_str(), container_.get(), &sharedContext());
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
    width_ = std::max(0.0, width);
    viewportHeight_ = viewportHeight;
    relayout();
}

void HtmlDocument::relayout() {
    container_->setViewport(width_, viewportHeight_);
    if (document_)
        document_->render(static_cast<int>(width_));
}

double HtmlDocument::height() const {
    return document_ ? std::max(0, document_->height()) : 0.0;
}

std::string HtmlDocument::title() const {
    return container_->title();
}

void HtmlDocument::paint(gfx::Canvas& canvas, gfx::Point origin, gfx::Rect visible) {
    if (!document_)
        return;
    container_->setCanvas(&canvas);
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
    auto hit = document_->root()->get_element_by_point(x, y, x, y);
    for (auto el = hit; el; el = el->parent()) {
        if (target.onclick.empty()) {
            if (const char* onclick = el->get_attr("onclick"); onclick && *onclick) {
                target.onclick = onclick;
                target.element = handleOf(el);
            }
        }
        const char* tag = el->get_tagName();
        if (target.link.empty() && tag && std::string_view(tag) == "a") {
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

double HtmlDocument::documentHeight() {
    return height();
}

int HtmlDocument::handleOf(const std::shared_ptr<litehtml::element>& element) {
    for (std::size_t i = 0; i < handles_.size(); ++i)
        if (handles_[i].lock() == element)
            return static_cast<int>(i + 1);
    handles_.push_back(element);
    return static_cast<int>(handles_.size());
}

std::shared_ptr<litehtml::element> HtmlDocument::elementOf(int handle) const {
    if (handle <= 0 || static_cast<std::size_t>(handle) > handles_.size())
        return nullptr;
    return handles_[handle - 1].lock();
}

int HtmlDocument::elementById(const std::string& id) {
    if (!document_ || id.empty())
        return 0;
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

void HtmlDocument::setAttribute(int element, const std::string& name, const std::string& value) {
    auto el = elementOf(element);
    if (!el || name.empty())
        return;
    el->set_attr(name.c_str(), value.c_str());
    if (name == "style" || name == "class") {
        el->refresh_styles();
        el->parse_styles(true);
        relayout();
    }
}

void HtmlDocument::setText(int element, const std::string& text) {
    auto el = elementOf(element);
    if (!el || !document_)
        return;
    while (el->get_children_count() > 0)
        if (!el->removeChild(el->get_child(0)))
            break;
    // The text as the parser makes it of markup: words and spaces, styled by the element they
    // are in.
    std::vector<litehtml::element::ptr> pieces;
    container_->split_text(
        text.c_str(),
        [&](const litehtml::tchar_t* word) {
            pieces.push_back(std::make_shared<litehtml::el_text>(word, document_));
        },
        [&](const litehtml::tchar_t* space) {
            pieces.push_back(std::make_shared<litehtml::el_space>(space, document_));
        });
    for (auto& piece : pieces) {
        el->appendChild(piece);
        piece->parse_styles();
    }
    relayout();
}

}  // namespace ui::web
