#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace ui::web {

// What a page will cost the HTML engine, read from its tags before it is parsed: how deep its
// elements and tables nest, how many elements and pieces of text it makes, how large its tables'
// grids are. End tags close what they name when it is open, cells and rows close their open
// siblings, void elements and those that cannot hold blocks open no level, and formatting
// elements that a block closed around are opened again, as the parser does, before the next text
// or inline tag. Scripts, styles and comments are skipped.
struct PageShape {
    // Calls back once per word and once per space that a text makes, as the engine splits it.
    using TextSplitter = std::function<std::size_t(std::string_view text)>;

    std::size_t depth = 0;   // deepest element nesting
    std::size_t tables = 0;  // deepest table nesting
    std::size_t elements = 0;
    std::size_t textPieces = 0;
    std::size_t tableCells = 0;        // rows times columns, over all tables
    std::size_t widestFamily = 0;      // most children of one element
    std::vector<std::size_t> atDepth;  // elements at each depth (0: the outermost)
    double attributePairs = 0;         // what the parser's attribute checks cost (TagAttributes)
    // Where the texts of style elements lie in the page (their text is split as any other).
    struct Span {
        std::size_t at = 0, size = 0;
    };
    std::vector<Span> styleTexts;

    // The scan stops once elements nest deeper than depthLimit (such a page is not shown): every
    // tag looks through the open elements, so their number must stay small.
    static PageShape of(std::string_view html, const TextSplitter& pieces,
                        std::size_t depthLimit = 1024);

    // Bytes the engine's tree would take, roughly.
    double memoryEstimate() const;
};

}  // namespace ui::web
