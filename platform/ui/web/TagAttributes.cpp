#include "platform/ui/web/TagAttributes.h"

#include <algorithm>
#include <array>

namespace ui::web {

namespace {

// The parser's states inside a tag.
enum State {
    kTagName,
    kBeforeName,
    kName,
    kAfterName,
    kBeforeValue,
    kDoubleQuoted,
    kSingleQuoted,
    kUnquoted,
    kAfterQuoted,
    kSelfClosing,
    kStates
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Step {
    State state;
    bool ended = false;      // the tag ends at this character
    bool attribute = false;  // a new attribute starts at it
};

// Before an attribute's name, after a name, after a quoted value or a slash: whatever is not a
// blank, a slash or the end starts an attribute.
Step startOrSkip(char c, State blank) {
    if (isSpace(c))
        return {blank};
    if (c == '/')
        return {kSelfClosing};
    if (c == '>')
        return {kTagName, true};
    return {kName, false, true};
}

Step next(State state, char c) {
    switch (state) {
        case kTagName:
            if (isSpace(c))
                return {kBeforeName};
            if (c == '/')
                return {kSelfClosing};
            return {kTagName, c == '>'};
        case kBeforeName:
        case kSelfClosing:
        case kAfterQuoted:
            if (state == kAfterQuoted && !isSpace(c) && c != '/' && c != '>')
                return {kName, false, true};
            return startOrSkip(c, kBeforeName);
        case kName:
            if (c == '=')
                return {kBeforeValue};
            if (isSpace(c))
                return {kAfterName};
            if (c == '/' || c == '>')
                return startOrSkip(c, kAfterName);
            return {kName};
        case kAfterName:
            if (c == '=')
                return {kBeforeValue};
            return startOrSkip(c, kAfterName);
        case kBeforeValue:
            if (isSpace(c))
                return {kBeforeValue};
            if (c == '"')
                return {kDoubleQuoted};
            if (c == '\'')
                return {kSingleQuoted};
            return {kUnquoted, c == '>'};
        case kDoubleQuoted:
            return {c == '"' ? kAfterQuoted : kDoubleQuoted};
        case kSingleQuoted:
            return {c == '\'' ? kAfterQuoted : kSingleQuoted};
        case kUnquoted:
            if (isSpace(c))
                return {kBeforeName};
            return {kUnquoted, c == '>'};
        default:
            return {kTagName, true};
    }
}

}  // namespace

double TagAttributes::pairs(std::string_view html) {
    // For each state, the most attributes of any tag that may be in it here; -1: none.
    std::array<double, kStates> now, then;
    now.fill(-1);
    bool any = false;
    double total = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (any) {
            then.fill(-1);
            double ended = -1;
            for (int s = 0; s < kStates; ++s) {
                if (now[s] < 0)
                    continue;
                Step step = next(State(s), c);
                double count = now[s] + (step.attribute ? 1 : 0);
                if (step.ended)
                    ended = std::max(ended, count);
                else
                    then[step.state] = std::max(then[step.state], count);
            }
            if (ended > 0)
                total += ended * ended;
            now = then;
        }
        // A tag may start here: "<" or "</", then a letter.
        bool opens = i + 1 < html.size() && isLetter(html[i + 1]) &&
                     (c == '<' || (c == '/' && i > 0 && html[i - 1] == '<'));
        if (opens)
            now[kTagName] = std::max(now[kTagName], 0.0);
        any = std::any_of(now.begin(), now.end(), [](double n) { return n >= 0; });
    }
    // A tag the page ends in was compared all the same.
    double open = *std::max_element(now.begin(), now.end());
    return open > 0 ? total + open * open : total;
}

}  // namespace ui::web
