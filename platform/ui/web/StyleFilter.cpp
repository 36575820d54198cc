#include "platform/ui/web/StyleFilter.h"

#include <litehtml/litehtml.h>
#include <litehtml/stylesheet.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace ui::web {

namespace {

// A selector longer than this is not one a page means.
constexpr std::size_t kMaxSelectorBytes = 2048;
// The engine gives every page an html and a body around what it wrote.
constexpr double kImpliedAncestors = 2;
// Measured on this engine, in steps of matching one plain compound against one element: the
// text in a pseudo-class's parentheses, which it parses anew at every match, costs a step per
// this many bytes and some steps more for the parse itself.
constexpr double kParameterBytesPerStep = 16;
constexpr double kParameterSteps = 4;
// A rule's declarations are parsed anew for every element it applies to: each costs as much as
// a rule applied, and a long one as much as one per this many bytes.
constexpr double kDeclarationBytes = 32;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Ways to choose k of n, saturating far above any budget.
double choose(double n, std::size_t k) {
    if (double(k) > n)
        return 0;
    double result = 1;
    for (std::size_t i = 0; i < k && result < 1e30; ++i)
        result = result * (n - double(i)) / double(i + 1);
    return result;
}

// Past a comment or a quoted string that starts at `at`; `at` itself when none starts there.
std::size_t skipOpaque(std::string_view css, std::size_t at) {
    if (css.compare(at, 2, "/*") == 0) {
        std::size_t end = css.find("*/", at + 2);
        return end == std::string_view::npos ? css.size() : end + 2;
    }
    char quote = css[at];
    if (quote != '"' && quote != '\'')
        return at;
    for (std::size_t i = at + 1; i < css.size(); ++i) {
        if (css[i] == '\\')
            ++i;
        else if (css[i] == quote || css[i] == '\n')
            return i + 1;
    }
    return css.size();
}

// The first of `stops` at the top level (outside strings and brackets) from `at`.
std::size_t findTopLevel(std::string_view css, std::size_t at, std::string_view stops) {
    int nesting = 0;
    while (at < css.size()) {
        std::size_t past = skipOpaque(css, at);
        if (past != at) {
            at = past;
            continue;
        }
        char c = css[at];
        if (nesting == 0 && stops.find(c) != std::string_view::npos)
            return at;
        if (c == '(' || c == '[')
            ++nesting;
        else if ((c == ')' || c == ']') && nesting > 0)
            --nesting;
        ++at;
    }
    return std::string_view::npos;
}

// Past the brace that closes the block opened at `open`; npos when it is never closed.
std::size_t blockEnd(std::string_view css, std::size_t open) {
    int nesting = 0;
    for (std::size_t at = open; at < css.size();) {
        std::size_t past = skipOpaque(css, at);
        if (past != at) {
            at = past;
            continue;
        }
        if (css[at] == '{')
            ++nesting;
        else if (css[at] == '}' && --nesting == 0)
            return at + 1;
        ++at;
    }
    return std::string_view::npos;
}

// The sheet without its comments; what looks like one inside a string stays.
std::string withoutComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    for (std::size_t at = 0; at < css.size();) {
        std::size_t past = skipOpaque(css, at);
        if (past == at) {
            out += css[at++];
            continue;
        }
        if (css[at] != '/')
            out.append(css.substr(at, past - at));
        at = past;
    }
    return out;
}

// Text that the engine reads where it stands, whatever it holds: it ends a block at the first
// closing brace and drops comments before anything else, inside strings or not.
bool delimitsNothing(std::string_view text) {
    return text.find_first_of("{}") == std::string_view::npos &&
           text.find("/*") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A block's declarations without those that would end it early or hide what follows.
std::string plainDeclarations(std::string_view body) {
    if (delimitsNothing(body))
        return std::string(body);
    std::string out;
    for (std::size_t at = 0; at <= body.size();) {
        std::size_t end = std::min(findTopLevel(body, at, ";"), body.size());
        std::string_view declaration = trimmed(body.substr(at, end - at));
        if (!declaration.empty() && delimitsNothing(declaration))
            out.append(declaration).append(";");
        at = end + 1;
    }
    return out;
}

// Whether the engine's own parse of a selector list is quick: its time grows with a selector's
// parts times its length. Its splitting is not ours (it splits at some commas inside strings and
// brackets, not at others, and splits parts inside strings), so here a comma splits only outside
// them, every blank or combinator ends a part wherever it is, and escapes, which the engine does
// not read, are refused.
bool parsesQuickly(std::string_view selectors) {
    if (selectors.find('\\') != std::string_view::npos)
        return false;
    char quote = 0;
    int nesting = 0;
    std::size_t start = 0, parts = 0;
    bool separating = false;
    for (std::size_t at = 0; at <= selectors.size(); ++at) {
        bool end = at == selectors.size();
        char c = end ? ',' : selectors[at];
        bool separator = isSpace(c) || c == '>' || c == '+' || c == '~' || c == ',';
        parts += separator && !separating ? 1 : 0;
        separating = separator;
        if (quote) {
            quote = c == quote ? 0 : quote;
            if (!end)
                continue;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++nesting;
        } else if ((c == ')' || c == ']') && nesting > 0) {
            --nesting;
        }
        if (c != ',' || (nesting > 0 && !end))
            continue;
        std::string_view selector = trimmed(selectors.substr(start, at - start));
        if (selector.empty() || selector.size() > kMaxSelectorBytes ||
            parts > StyleFilter::kMaxCompounds)
            return false;
        start = at + 1;
        parts = 0;
    }
    return true;
}

// Steps of matching a compound against one element, as the engine does it: one, and for each
// pseudo-class with parentheses, their text parsed and, for :not, the compound in them matched.
// Infinite past kMaxCompounds of them nested.
double compoundSteps(const litehtml::css_element_selector& compound, std::size_t nesting) {
    double steps = 1;
    for (const auto& test : compound.m_attrs) {
        if (test.condition != litehtml::select_pseudo_class)
            continue;
        std::size_t open = test.val.find('(');
        if (open == std::string::npos)
            continue;
        steps += kParameterSteps + double(test.val.size() - open) / kParameterBytesPerStep;
        if (trimmed(std::string_view(test.val).substr(0, open)) != "not")
            continue;
        if (nesting >= StyleFilter::kMaxCompounds)
            return std::numeric_limits<double>::infinity();
        std::size_t close = test.val.rfind(')');
        litehtml::css_element_selector inner;
        inner.parse(test.val.substr(open + 1, close > open ? close - open - 1 : std::string::npos));
        steps += compoundSteps(inner, nesting + 1);
    }
    return steps;
}

// What applying a rule's declarations to one element costs, in rules applied.
double declarationWeight(std::string_view declarations) {
    double count = 0;
    for (std::size_t at = 0; at <= declarations.size();) {
        std::size_t end = std::min(declarations.find(';', at), declarations.size());
        count += trimmed(declarations.substr(at, end - at)).empty() ? 0 : 1;
        at = end + 1;
    }
    return std::max({1.0, count, double(declarations.size()) / kDeclarationBytes});
}

std::string atKeyword(std::string_view prelude) {
    std::string name;
    for (std::size_t i = 0;
         i < prelude.size() &&
         (i == 0 || std::isalnum(static_cast<unsigned char>(prelude[i])) || prelude[i] == '-');
         ++i)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(prelude[i])));
    return name;
}

}  // namespace

bool StyleFilter::mediaReadable(std::string_view media) {
    int open = 0;
    for (char c : media) {
        if (c == '(')
            ++open;
        else if (c == ')' && --open < 0)
            return false;
        else if (c == ',' && open > 0)
            return false;
    }
    return open == 0;
}

StyleFilter::StyleFilter(const PageShape& shape)
    : elements_(double(shape.elements) + kImpliedAncestors), properties_(shape.depth) {
    // A failed match tries every shorter chain of ancestors (or siblings) first, so each count
    // costs as much as all the smaller ones together, and more.
    byDescendants_.resize(kMaxCompounds);
    bySiblings_.resize(kMaxCompounds);
    double descendants = 0, siblings = 0;
    for (std::size_t a = 0; a < kMaxCompounds; ++a) {
        double steps = kImpliedAncestors;  // the implied elements themselves
        for (std::size_t d = 0; d < shape.atDepth.size(); ++d)
            steps += double(shape.atDepth[d]) * choose(double(d) + kImpliedAncestors, a);
        byDescendants_[a] = descendants += std::max(steps, 1.0);
        bySiblings_[a] = siblings += choose(double(shape.widestFamily), a);
    }
}

std::string StyleFilter::admit(std::string_view css) {
    std::string out;
    if (bytes_ >= kMaxStyleBytes)
        return out;
    std::size_t take = std::min(css.size(), kMaxStyleBytes - bytes_);
    bytes_ += take;
    if (take < css.size())
        take = css.substr(0, take).rfind('}') + 1;  // no rule cut short; npos + 1 is none
    filterBlock(withoutComments(css.substr(0, take)), out, 0);
    return out;
}

// The sheet as whole rules: each prelude and body holds no brace, so that the engine ends every
// block where this reading did, and a body's declarations that do are dropped.
void StyleFilter::filterBlock(std::string_view css, std::string& out, std::size_t nesting) {
    std::size_t at = 0;
    double applied = 0;
    while (at < css.size()) {
        if (isSpace(css[at]) || css[at] == '}') {
            ++at;
            continue;
        }
        std::size_t stop = findTopLevel(css, at, "{;");
        if (stop == std::string_view::npos)
            return;
        std::string_view prelude = trimmed(css.substr(at, stop - at));
        bool atRule = !prelude.empty() && prelude.front() == '@';
        // The engine ends an at-rule's prelude at its first semicolon, wherever it is, and reads
        // media queries in it.
        bool plain =
            delimitsNothing(prelude) &&
            (!atRule || (prelude.find(';') == std::string_view::npos && mediaReadable(prelude)));
        if (css[stop] == ';') {
            // Statements: only at-rules (imports, character sets) are any.
            if (atRule && plain)
                out.append(prelude).append(";");
            at = stop + 1;
            continue;
        }
        // A block left open runs to the end of the sheet, as it does for the engine.
        std::size_t end = blockEnd(css, stop);
        std::size_t bodyEnd = end == std::string_view::npos ? css.size() : end - 1;
        at = std::min(end, css.size());
        std::string_view body = css.substr(stop + 1, bodyEnd - stop - 1);
        if (!plain)
            continue;
        if (atRule) {
            // The engine reads any at-rule that starts so as an import, taking what follows its
            // address as media, the block's text included: an import has no block.
            if (prelude.substr(0, 7) == "@import")
                continue;
            std::string name = atKeyword(prelude);
            bool nested = name == "@media" || name == "@supports" || name == "@document";
            if (nested && nesting >= kMaxNesting)
                continue;
            out.append(prelude).append("{");
            if (nested)
                filterBlock(body, out, nesting + 1);
            else
                out.append(properties_.admit(plainDeclarations(body), elements_));
            out.append("}");
        } else if (std::string declarations = plainDeclarations(body);
                   ruleAffordable(prelude, declarations, applied)) {
            out.append(prelude).append("{");
            out.append(properties_.admit(declarations, applied)).append("}");
        }
    }
}

std::string StyleFilter::admitInline(std::string_view declarations) {
    return properties_.admit(declarations, 1);
}

bool StyleFilter::ruleAffordable(std::string_view selectors, std::string_view declarations,
                                 double& applied) {
    if (!parsesQuickly(selectors))
        return false;
    // The selectors as the engine reads them: the rule stands alone in the sheet handed on, so
    // it reads them there as it does here.
    litehtml::css sheet;
    std::string rule = std::string(selectors) + "{}";
    sheet.parse_stylesheet(rule.c_str(), nullptr, nullptr, nullptr);
    double cost = 0;
    double count = 0;
    for (const auto& selector : sheet.selectors()) {
        std::size_t compounds = 0, descendants = 0, siblings = 0;
        double heaviest = 0;  // of its compounds, each of which a step may try
        for (auto part = selector; part; part = part->m_left) {
            if (++compounds > kMaxCompounds)
                return false;
            heaviest = std::max(heaviest, compoundSteps(part->m_right, 0));
            if (part->m_left) {
                descendants += part->m_combinator == litehtml::combinator_descendant ? 1 : 0;
                siblings += part->m_combinator == litehtml::combinator_general_sibling ? 1 : 0;
            }
        }
        cost += byDescendants_[descendants] * bySiblings_[siblings] * heaviest;
        count += 1;
    }
    // Every element it may apply to parses its declarations.
    applied = count * elements_;
    double parsed = applied * declarationWeight(declarations);
    if (steps_ + cost > kMaxMatchingSteps || ruleElements_ + parsed > kMaxRuleElements)
        return false;
    steps_ += cost;
    ruleElements_ += parsed;
    return true;
}

}  // namespace ui::web
