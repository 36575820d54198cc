#include "platform/ui/web/PageShape.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/ui/web/FormattingList.h"
#include "platform/ui/web/TagAttributes.h"

namespace ui::web {

namespace {

// Measured on this engine: an element with its style, a word or a space, a cell of a table's
// grid (every row holds as many as the widest).
constexpr double kElementBytes = 2048;
constexpr double kTextPieceBytes = 400;
constexpr double kTableCellBytes = 256;
// Browsers read no larger span.
constexpr std::size_t kMaxColspan = 1000;

bool startsWithNoCaseAt(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

bool listHas(const std::vector<std::string_view>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The colspan of a cell's tag text, 1 when it has none.
std::size_t spanOf(std::string_view tag) {
    std::string lower(tag);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto at = lower.find("colspan");
    if (at == std::string::npos)
        return 1;
    at = lower.find_first_of("0123456789", at);
    std::size_t span = 0;
    while (at < lower.size() && std::isdigit(static_cast<unsigned char>(lower[at])) &&
           span <= kMaxColspan)
        span = span * 10 + static_cast<std::size_t>(lower[at++] - '0');
    return std::clamp<std::size_t>(span, 1, kMaxColspan);
}

struct TableCount {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::size_t rowCells = 0;
};

}  // namespace

PageShape PageShape::of(std::string_view html, const TextSplitter& pieces, std::size_t depthLimit) {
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
    PageShape shape;
    shape.attributePairs = TagAttributes::pairs(html);
    std::vector<std::string> open;
    std::vector<int> openIds;  // of the formatting list's elements, 0 for any other
    FormattingList formatting;
    // A paragraph opens no level here, yet the parser closes it, and what was opened in it, at
    // its end tag or the next block.
    bool inParagraph = false;
    std::size_t paragraphAt = 0;
    std::vector<std::size_t> children{0};  // of each open element, and of the page itself
    std::vector<TableCount> tables;
    std::size_t foreign = 0;  // inside svg or math, where "/>" closes an element
    auto closeTable = [&] {
        TableCount t = tables.back();
        tables.pop_back();
        shape.tableCells += std::max<std::size_t>(t.rows, 1) * t.columns;
    };
    auto popTo = [&](std::size_t index) {
        for (std::size_t k = open.size(); k > index; --k) {
            if (open[k - 1] == "svg" || open[k - 1] == "math")
                foreign = foreign > 0 ? foreign - 1 : 0;
            if (open[k - 1] == "table" && !tables.empty())
                closeTable();
            formatting.leftOpen(openIds[k - 1]);
            if (FormattingList::isMarker(open[k - 1]))
                formatting.markerClosed();
        }
        open.resize(index);
        openIds.resize(index);
        inParagraph = inParagraph && paragraphAt <= index;
        children.resize(index + 1);
    };
    auto addChild = [&] {
        ++shape.elements;
        shape.widestFamily = std::max(shape.widestFamily, ++children.back());
        if (shape.atDepth.size() <= open.size())
            shape.atDepth.resize(open.size() + 1);
        ++shape.atDepth[open.size()];
    };
    auto openElement = [&](std::string name, int id) {
        addChild();
        open.push_back(std::move(name));
        openIds.push_back(id);
        children.push_back(0);
        shape.depth = std::max(shape.depth, open.size());
    };
    // The formatting elements that a block closed around, opened again in the current one.
    auto reopen = [&] {
        for (auto& again : formatting.reopen()) {
            openElement(std::move(again.name), again.id);
            if (shape.depth > depthLimit)
                return false;
        }
        return true;
    };
    // Its end tag closes a formatting element, or only takes it off the list when a block closed
    // around it before; blocks opened inside it are split around it, which copies it once more.
    auto closeFormatting = [&](int id) {
        for (std::size_t k = formatting.isOpen(id) ? open.size() : 0; k > 0; --k) {
            if (openIds[k - 1] != id)
                continue;
            bool blocksInside = std::count(openIds.begin() + std::ptrdiff_t(k), openIds.end(), 0);
            popTo(k - 1);
            if (blocksInside)
                addChild();
            break;
        }
        formatting.remove(id);
    };
    std::size_t i = 0, text = 0;
    auto countText = [&](std::size_t end) {
        if (end > text && pieces)
            shape.textPieces += pieces(html.substr(text, end - text));
    };
    // Text between tags: the parser reopens the formatting elements before it.
    auto pageText = [&](std::size_t end) {
        if (end <= text)
            return true;
        countText(end);
        return reopen();
    };
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            if (!pageText(i))
                return shape;
            std::size_t end = html.find("-->", i + 4);
            i = text = end == std::string_view::npos ? html.size() : end + 3;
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
        if (!pageText(i))
            return shape;
        std::string name(html.substr(nameStart, nameEnd - nameStart));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        bool selfClosing = html[tagEnd - 1] == '/';
        std::string_view attributes = html.substr(nameEnd, tagEnd - nameEnd);
        i = text = tagEnd + 1;
        if (closing && name == "p") {
            if (!inParagraph)
                addChild();  // the parser makes the paragraph that the tag closes
            popTo(inParagraph ? paragraphAt : open.size());
            inParagraph = false;
            continue;
        }
        if (closing && FormattingList::isFormatting(name)) {
            if (int id = formatting.latest(name); id != 0) {
                closeFormatting(id);
                continue;
            }
        }
        if (closing) {
            for (std::size_t k = open.size(); k > 0; --k)
                if (open[k - 1] == name) {
                    popTo(k - 1);
                    break;
                }
            continue;
        }
        if (name == "script" || name == "style") {
            addChild();
            std::size_t end = i;
            while ((end = html.find("</", end)) != std::string_view::npos &&
                   !startsWithNoCaseAt(html, end + 2, name))
                end += 2;
            end = std::min(end, html.size());
            if (name == "style")
                shape.styleTexts.push_back({i, end - i});
            countText(end);
            i = text = end;
            continue;
        }
        if (inParagraph && !FormattingList::reopensBefore(name)) {
            popTo(paragraphAt);
            inParagraph = false;
        }
        if ((name == "a" || name == "nobr") && formatting.latest(name) != 0)
            closeFormatting(formatting.latest(name));  // they do not nest
        if (FormattingList::reopensBefore(name) && !reopen())
            return shape;
        if (listHas(kNoLevel, name) || (selfClosing && foreign > 0)) {
            addChild();
            if (name == "p") {
                inParagraph = true;
                paragraphAt = open.size();
            }
            continue;
        }
        for (const auto& sibling : kSiblings) {
            if (sibling.name != name)
                continue;
            // The outermost one open within the boundary: a row closes its cell and its row.
            std::size_t from = open.size();
            for (std::size_t k = open.size(); k > 0; --k) {
                if (listHas(sibling.boundary, open[k - 1]))
                    break;
                if (listHas(sibling.group, open[k - 1]))
                    from = k - 1;
            }
            popTo(from);
        }
        if (!tables.empty()) {
            auto& table = tables.back();
            if (name == "tr") {
                ++table.rows;
                table.rowCells = 0;
            } else if (name == "td" || name == "th") {
                table.rowCells += spanOf(attributes);
                table.columns = std::max(table.columns, table.rowCells);
            }
        }
        if (name == "svg" || name == "math")
            ++foreign;
        if (name == "table")
            tables.emplace_back();
        int id = FormattingList::isFormatting(name) ? formatting.opened(name, attributes) : 0;
        openElement(name, id);
        if (FormattingList::isMarker(name))
            formatting.markerOpened();
        if (shape.depth > depthLimit)
            return shape;
        if (name == "table")
            shape.tables = std::max<std::size_t>(
                shape.tables, std::count(open.begin(), open.end(), std::string("table")));
    }
    pageText(html.size());
    while (!tables.empty())
        closeTable();
    return shape;
}

double PageShape::memoryEstimate() const {
    return double(elements) * kElementBytes + double(textPieces) * kTextPieceBytes +
           double(tableCells) * kTableCellBytes;
}

}  // namespace ui::web
