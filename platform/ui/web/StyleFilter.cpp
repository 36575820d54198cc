#include "platform/ui/web/StyleFilter.h"

#include <algorithm>
#include <cctype>

namespace ui::web {

namespace {

// A selector longer than this is not one a page means.
constexpr std::size_t kMaxSelectorBytes = 2048;
// The engine gives every page an html and a body around what it wrote.
constexpr double kImpliedAncestors = 2;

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

// The first of `stops` at the top level (outside comments, strings and brackets) from `at`.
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

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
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

StyleFilter::StyleFilter(const PageShape& shape)
    : elements_(double(shape.elements) + kImpliedAncestors),
      widestFamily_(double(shape.widestFamily)) {
    byDescendants_.resize(kMaxCompounds);
    for (std::size_t a = 0; a < kMaxCompounds; ++a) {
        double steps = kImpliedAncestors;  // the implied elements themselves
        for (std::size_t d = 0; d < shape.atDepth.size(); ++d)
            steps += double(shape.atDepth[d]) * choose(double(d) + kImpliedAncestors, a);
        byDescendants_[a] = std::max(steps, 1.0);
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
    filterBlock(css.substr(0, take), out);
    return out;
}

void StyleFilter::filterBlock(std::string_view css, std::string& out) {
    std::size_t at = 0;
    while (at < css.size()) {
        if (isSpace(css[at]) || css[at] == '}') {
            ++at;
            continue;
        }
        if (std::size_t past = skipOpaque(css, at); past != at && css[at] == '/') {
            at = past;
            continue;
        }
        std::size_t stop = findTopLevel(css, at, "{;");
        if (stop == std::string_view::npos)
            return;
        std::string_view prelude = trimmed(css.substr(at, stop - at));
        if (css[stop] == ';') {
            // Statements: only at-rules (imports, character sets) are any.
            if (!prelude.empty() && prelude.front() == '@')
                out.append(prelude).append(";");
            at = stop + 1;
            continue;
        }
        // A block left open runs to the end of the sheet, as it does for the engine.
        std::size_t end = blockEnd(css, stop);
        std::size_t bodyEnd = end == std::string_view::npos ? css.size() : end - 1;
        end = std::min(end, css.size());
        std::string_view body = css.substr(stop + 1, bodyEnd - stop - 1);
        if (!prelude.empty() && prelude.front() == '@') {
            std::string name = atKeyword(prelude);
            out.append(prelude).append("{");
            if (name == "@media" || name == "@supports" || name == "@document")
                filterBlock(body, out);
            else
                out.append(body);
            out.append("}");
        } else if (ruleAffordable(prelude)) {
            out.append(prelude).append("{").append(body).append("}");
        }
        at = end;
    }
}

bool StyleFilter::ruleAffordable(std::string_view selectors) {
    double cost = 0;
    double count = 0;
    std::size_t at = 0;
    while (at <= selectors.size()) {
        std::size_t comma = findTopLevel(selectors, at, ",");
        std::size_t end = comma == std::string_view::npos ? selectors.size() : comma;
        double steps = 0;
        if (!selectorCost(trimmed(selectors.substr(at, end - at)), steps))
            return false;
        cost += steps;
        count += 1;
        at = end + 1;
    }
    if (steps_ + cost > kMaxMatchingSteps || ruleElements_ + count * elements_ > kMaxRuleElements)
        return false;
    steps_ += cost;
    ruleElements_ += count * elements_;
    return true;
}

bool StyleFilter::selectorCost(std::string_view selector, double& cost) const {
    if (selector.empty() || selector.size() > kMaxSelectorBytes)
        return false;
    std::size_t compounds = 0, descendants = 0, siblings = 0;
    bool inCompound = false;
    char combinator = 0;  // between the last compound and the next: ' ', '>', '+' or '~'
    int nesting = 0;
    for (std::size_t at = 0; at < selector.size();) {
        std::size_t past = skipOpaque(selector, at);
        if (past != at) {
            at = past;
            continue;
        }
        char c = selector[at++];
        if (nesting > 0) {
            nesting += (c == '(' || c == '[') ? 1 : (c == ')' || c == ']') ? -1 : 0;
            continue;
        }
        if (isSpace(c) || c == '>' || c == '+' || c == '~') {
            if (!isSpace(c))
                combinator = c;  // an explicit combinator wins over the blanks around it
            else if (combinator == 0)
                combinator = ' ';
            inCompound = false;
            continue;
        }
        if (c == '(' || c == '[')
            ++nesting;
        if (!inCompound) {
            if (++compounds > kMaxCompounds)
                return false;
            if (compounds > 1) {
                descendants += isSpace(combinator) ? 1 : 0;
                siblings += combinator == '~' ? 1 : 0;
            }
            combinator = 0;
            inCompound = true;
        }
    }
    if (compounds == 0)
        return false;
    cost = byDescendants_[descendants] * std::max(1.0, choose(widestFamily_, siblings));
    return true;
}

}  // namespace ui::web
