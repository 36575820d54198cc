#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/web/CustomProperties.h"
#include "platform/ui/web/PageShape.h"

namespace ui::web {

// What of a page's style sheets the HTML engine is given. The engine matches every selector
// against every element, trying each ancestor (and each earlier sibling) for every descendant
// (and sibling) combinator, so a sheet's cost grows with the page's depth to the power of its
// selectors' combinators; and a selector's parse grows with the square of its length. So:
// selectors of more than kMaxCompounds parts are dropped with their rule, style text past
// kMaxStyleBytes (over all of a page's sheets) is ignored, and once the rules given would take
// more than kMaxMatchingSteps to match against this page, or more than kMaxRuleElements rules
// times elements, further rules are dropped. A step weighs what the engine does at it: the tests
// of a compound, the parentheses it parses anew at each match, the compounds inside a :not. A
// rule weighs what it applies: its declarations, parsed anew for each element.
//
// The engine reads a sheet its own way: a block ends at its first closing brace, quoted or
// nested, comments go before anything else, quoted or not, and its selectors split where ours
// would not. So the sheet handed on is rebuilt from whole rules that every reading splits alike,
// and each rule is costed by the selectors the engine itself reads from it.
//
// Every declaration that reaches the engine, a style attribute's or a script's as well as a
// sheet's, passes the page's custom properties (see CustomProperties).
class StyleFilter {
  public:
    static constexpr std::size_t kMaxCompounds = 32;
    static constexpr std::size_t kMaxStyleBytes = 128 * 1024;
    static constexpr double kMaxMatchingSteps = 2e7;
    static constexpr double kMaxRuleElements = 4e6;
    // The engine reads each nested block anew, recursing: blocks in blocks deeper than this are
    // dropped with their rules.
    static constexpr std::size_t kMaxNesting = 8;

    explicit StyleFilter(const PageShape& shape);

    // Whether the engine can read a list of media queries: it fails on one with a parenthesis
    // left open, as "(" or "(a, b)" (it splits the list at every comma).
    static bool mediaReadable(std::string_view media);

    // The rules of a sheet that the page can still afford, in their order.
    std::string admit(std::string_view css);
    // The declarations of one element's style attribute that may reach the engine.
    std::string admitInline(std::string_view declarations);

  private:
    // Whether the page can afford the rule; `applied` the elements it may apply to.
    bool ruleAffordable(std::string_view selectors, std::string_view declarations, double& applied);
    void filterBlock(std::string_view css, std::string& out, std::size_t nesting);

    // Steps of matching a selector with that many descendant (sibling) combinators against the
    // page, its partial matches included.
    std::vector<double> byDescendants_;
    std::vector<double> bySiblings_;
    double elements_ = 0;
    std::size_t bytes_ = 0;
    double steps_ = 0;
    double ruleElements_ = 0;
    CustomProperties properties_;
};

}  // namespace ui::web
