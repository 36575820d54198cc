#include "platform/graphics/TextCut.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/ClusterStarts.h"
#include "platform/graphics/TextMeasure.h"

namespace gfx {

namespace {

// U+200B ZERO WIDTH SPACE: a place to break that shows nothing.
constexpr const char* kBreak = "\xE2\x80\x8B";
constexpr char32_t kJoiner = 0x200D;
// Texts up to this many bytes without a long run are laid out as they are.
constexpr std::size_t kShortText = 4096;

// What a character costs, in twelfths of an em: no more than the room it takes on a line that
// fits the box. Nothing that shows is narrower than a twelfth, nothing set in a double-width
// cell narrower than half an em.
constexpr std::size_t kUnitsPerEm = 12;
// Room on each line for what takes none: the marks and joiners of a line of ordinary text.
constexpr std::size_t kSpareUnitsPerLine = 3 * kUnitsPerEm;
// Invisible characters past this many in a row add nothing to what shows; no script stacks
// more marks on one letter.
constexpr std::size_t kInvisibleRun = 30;

// Characters from the CJK blocks on break anywhere already; spaces end a run.
bool endsRun(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c >= 0x2E80;
}

// Marks, joiners and format characters: they take no room of their own.
bool isInvisible(char32_t c) {
    return c >= 0xAD && (c == 0xAD || g_unichar_iszerowidth(c));
}

std::size_t unitsOf(char32_t c) {
    return g_unichar_iswide(c) ? kUnitsPerEm / 2 : 1;
}

// A break before a mark would part it from its letter.
bool startsCluster(char32_t c) {
    return !isInvisible(c) && g_unichar_type(c) != G_UNICODE_SPACING_MARK;
}

// The code point at text[i] and its length; a broken sequence is one byte, shown as U+FFFD.
char32_t decodeAt(const std::string& text, std::size_t i, std::size_t& length) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || i + n > text.size()) {
        length = 1;
        return b < 0x80 ? b : 0xFFFD;
    }
    length = n;
    if (n == 1)
        return b;
    char32_t c = b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

// What the box holds: its lines (those it shows, the one it cuts, one more so that the last
// of them was broken as in the whole text), what the characters of a line may cost, and the
// tabs that can matter.
struct CutBox {
    std::size_t lines = 0;
    std::size_t lineUnits = 0;
    std::size_t tabRun = 0;

    CutBox(const Font& font, double width, double height) {
        const double lineHeight = std::max(1.0, TextMeasure::lineHeight(font));
        const double em = std::max(1.0, font.pointSize);
        lines = static_cast<std::size_t>(std::floor(height / lineHeight)) + 3;
        lineUnits =
            static_cast<std::size_t>(std::ceil(width / em * kUnitsPerEm)) + kSpareUnitsPerLine;
        // Tab stops are eight spaces, about two ems, apart in the system font, and a run of tabs
        // never breaks: one this long reaches past the end of its line from anywhere on it,
        // and more tabs only hang further past it.
        tabRun = static_cast<std::size_t>(std::ceil(width / (2 * em))) + 2;
    }

    std::size_t units() const { return lines * lineUnits; }
    // Tabs are not charged to the units: those of a line, between its words and hanging past
    // its end, are at most two runs' worth.
    std::size_t tabs() const { return lines * 2 * tabRun; }
};

struct Prefix {
    std::string text;
    bool whole = true;  // nothing was left out
    bool done = true;   // a longer guess would take no more: the text or the box ended it
};

// At most `characters` characters of the text, as far as the box holds: long runs made
// breakable, runs of tabs and of invisible characters shortened to what can matter. Breaks go
// and the text ends only where a cluster starts, or inside a cluster longer than any script
// makes (a run of thousands of leading jamo), which is made breakable as any long run.
Prefix breakablePrefix(const std::string& text, std::size_t characters, const CutBox& box) {
    Prefix out;
    ClusterStarts clusters(text);
    std::size_t run = 0, invisible = 0, tabs = 0, count = 0, units = 0, allTabs = 0, ends = 0;
    std::size_t inCluster = 0;  // characters kept of the cluster so far
    std::size_t cutEnd = 0;     // the text's length at the last place it may end
    std::size_t i = 0;
    bool joined = false;
    // Whether the text may end or break before the character at `at`: where a cluster starts,
    // or past the longest a cluster can be (counted in the characters kept of it).
    auto mayCutAt = [&](std::size_t at) {
        return clusters.at(at) || inCluster >= TextCut::kLongRun;
    };
    while (i < text.size()) {
        if (count >= characters || ends == box.lines) {
            out.text.resize(mayCutAt(i) ? out.text.size() : cutEnd);
            out.whole = false;
            out.done = ends == box.lines;
            return out;
        }
        std::size_t length = 0;
        const char32_t c = decodeAt(text, i, length);
        const std::size_t at = i;
        i += length;
        invisible = isInvisible(c) ? invisible + 1 : 0;
        tabs = c == '\t' ? tabs + 1 : 0;
        if (invisible > kInvisibleRun || tabs > box.tabRun) {
            out.whole = false;
            continue;
        }
        const bool mayCut = mayCutAt(at);
        inCluster = clusters.at(at) ? 1 : inCluster + 1;
        if (mayCut)
            cutEnd = out.text.size();
        bool breakBefore = false;
        if (endsRun(c))
            run = 0;
        else if (++run > TextCut::kLongRun)
            breakBefore = mayCut && !joined && startsCluster(c);
        const std::size_t cost = c == '\t' ? 0 : unitsOf(c) + (breakBefore ? 1 : 0);
        if (units + cost > box.units() || (c == '\t' && ++allTabs > box.tabs())) {
            out.text.resize(cutEnd);
            out.whole = false;
            return out;
        }
        if (breakBefore)
            out.text += kBreak;
        out.text.append(text, at, length);
        units += cost;
        ++count;
        joined = c == kJoiner;
        if (c == '\n')
            ++ends;
    }
    return out;
}

bool hasLongRun(const std::string& text) {
    std::size_t run = 0, i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        char32_t c = decodeAt(text, i, length);
        run = endsRun(c) ? 0 : run + 1;
        if (run > TextCut::kLongRun)
            return true;
        i += length;
    }
    return false;
}

}  // namespace

TextCut::Part TextCut::visiblePart(const std::string& text, const Font& font, double width,
                                   double height) {
    return visiblePart(text, font, width, height, &TextMeasure::lineCount);
}

TextCut::Part TextCut::visiblePart(const std::string& text, const Font& font, double width,
                                   double height, const LineCount& countLines) {
    if (text.size() <= kLongRun || (text.size() <= kShortText && !hasLongRun(text)))
        return {text, true};
    width = std::clamp(width, 1.0, kMaxExtent);
    height = std::clamp(height, 0.0, kMaxExtent);
    const CutBox box(font, width, height);
    // A first guess of the characters that fill the lines: narrow letters are about a third of
    // the font's size wide. Characters that take no room, or a run that never breaks, keep the
    // lines from filling; the box's budget then ends the search.
    const double perLine = width / std::max(1.0, font.pointSize / 3) + 1;
    auto characters = static_cast<std::size_t>(std::min(1e9, box.lines * perLine));
    for (;;) {
        Prefix prefix = breakablePrefix(text, characters, box);
        if (prefix.done ||
            static_cast<std::size_t>(countLines(prefix.text, font, width)) >= box.lines)
            return {std::move(prefix.text), prefix.whole};
        characters *= 2;
    }
}

}  // namespace gfx
