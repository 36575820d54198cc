#include "platform/graphics/TextCut.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/TextMeasure.h"

using gfx::Font;
using gfx::TextCut;
using gfx::TextMeasure;

namespace {

// A screen of 375 by 667 points holds fewer characters than this at 14 points, even of the
// narrowest kind.
constexpr std::size_t kScreenful = 20000;

std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// What the cut handed to layout while it looked for the lines of the box.
struct Handed {
    std::size_t total = 0;
    std::size_t calls = 0;
};

// Counts lines as layout does, keeping count of the characters it was given. Past `stopAt` it
// answers "the box is full" so that a cut without bounds ends instead of laying out megabytes.
TextCut::LineCount countingLines(Handed& handed, std::size_t stopAt) {
    return [&handed, stopAt](const std::string& text, const Font& font, double width) {
        handed.total += characters(text);
        ++handed.calls;
        if (handed.total > stopAt)
            return std::numeric_limits<int>::max();
        return TextMeasure::lineCount(text, font, width);
    };
}

struct Hostile {
    const char* name;
    std::string unit;  // repeated to make the text
    std::string head = {};
    std::string tail = {};
};

// Texts with no place where a line ends, or whose characters take no room: each would keep a
// box to one line however long it grew.
const Hostile kHostile[] = {
    {"tabs", "\t"},
    {"tabs and spaces taking turns", "\t "},
    {"a failure message of tabs", "\t", "Failed:", "\nTry again later."},
    {"tabs between invisible spaces", "\t\u200B"},
    {"zero-width spaces", "\u200B"},
    {"zero-width joiners", "\u200D"},
    {"word joiners", "\u2060"},
    {"byte order marks", "\uFEFF"},
    {"soft hyphens", "\u00AD"},
    {"direction marks", "\u200F"},
    {"accents on one letter", "\u0301", "a"},
    {"emoji joined into one cluster", "\U0001F600\u200D"},
    {"Hangul leading consonants", "\u1100"},
    {"letters among runs of invisible spaces", "x" + repeated("\u200B", 29)},
    {"no-break spaces", "\u00A0"},
    {"one long word", "x"},
};

}  // namespace

// However long the text, a screen-sized box has at most a screenful of it laid out, counting
// every prefix the cut tries.
TEST(TextCut, HostileTextsHandAScreenfulToLayout) {
    const Font f = Font::systemFont(14);
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        const std::string text = h.head + repeated(h.unit, 1000000 / h.unit.size()) + h.tail;
        Handed handed;
        TextCut::Part part =
            TextCut::visiblePart(text, f, 375, 667, countingLines(handed, 3 * kScreenful));
        EXPECT_FALSE(part.whole);
        EXPECT_LE(characters(part.text), kScreenful);
        EXPECT_LE(handed.total, 2 * kScreenful) << handed.calls << " layouts";
    }
}

namespace {

// Each of the first `lines` lines, laid out as a canvas lays text out, as the characters that
// show inside `width` and where each starts (in tenths of a point); characters that show
// nothing (tabs, marks, format characters) are left out.
std::vector<std::string> shownLines(const std::string& text, const Font& font, double width,
                                    std::size_t lines, PangoAlignment alignment) {
    PangoLayout* layout = pango_layout_new(gfx::FontSystem::shared().measuringContext());
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment);
    pango_layout_set_font_description(layout, gfx::FontSystem::shared().description(font));
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    std::vector<std::string> shown;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    PangoLayoutLine* line = nullptr;
    do {
        if (pango_layout_iter_get_line_readonly(it) != line) {
            if (shown.size() == lines)
                break;
            line = pango_layout_iter_get_line_readonly(it);
            shown.emplace_back();
        }
        const int at = pango_layout_iter_get_index(it);
        const gunichar c = g_utf8_get_char(text.data() + at);
        PangoRectangle box;
        pango_layout_iter_get_char_extents(it, &box);
        const bool inside = box.x + std::abs(box.width) > 0 && box.x < width * PANGO_SCALE;
        if (inside && c != '\t' && c != 0xAD && !g_unichar_iszerowidth(c)) {
            shown.back() +=
                std::string(text, at, g_utf8_next_char(text.data() + at) - text.data() - at);
            shown.back() += "@" + std::to_string(std::lround(box.x * 10.0 / PANGO_SCALE)) + " ";
        }
    } while (pango_layout_iter_next_char(it));
    pango_layout_iter_free(it);
    g_object_unref(layout);
    return shown;
}

}  // namespace

// Cut short or not, a text shows the same in the box: what comes after a run of tabs or of
// invisible characters is where it was. (Centred or right-aligned, a line is placed by its
// width, hanging tabs and all: the whole text's long run pushes the words before it out of
// the box, while the run kept pushes them only past the box's width.)
TEST(TextCut, TheBoxShowsWhatTheWholeTextShows) {
    const Font f = Font::systemFont(14);
    const std::string tabs(5000, '\t');
    struct Case {
        const char* name;
        std::string text;
        double width = 375;
        bool anyAlignment = false;  // or left-aligned only
    };
    const Case cases[] = {
        {"a failure message", "Failed:" + tabs + "\nTry again later."},
        {"words after tabs", "Name:" + tabs + "Value and the words after it"},
        {"tabs first", tabs + "text after the tabs"},
        {"tabs in a narrow box", "Failed:" + tabs + "\nTry again later.", 120},
        {"tabs between words", repeated("word\t", 2000)},
        {"runs of tabs between words", repeated("wordy words" + std::string(40, '\t'), 300), 200},
        {"invisible spaces", "abc" + repeated("\u200B", 5000) + "def ghi", 375, true},
        {"word joiners", "word" + repeated("\u2060", 5000) + " and more words", 375, true},
        {"accents on one letter", "a" + repeated("\u0301", 3000) + " next words", 375, true},
    };
    const double lineHeight = TextMeasure::lineHeight(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double height = 667;
        const auto lines = static_cast<std::size_t>(height / lineHeight) + 1;
        const TextCut::Part part = TextCut::visiblePart(c.text, f, c.width, height);
        EXPECT_FALSE(part.whole);
        std::vector<PangoAlignment> alignments{PANGO_ALIGN_LEFT};
        if (c.anyAlignment)
            alignments.insert(alignments.end(), {PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT});
        for (PangoAlignment alignment : alignments) {
            SCOPED_TRACE(alignment);
            const auto cut = shownLines(part.text, f, c.width, lines, alignment);
            const auto whole = shownLines(c.text, f, c.width, lines, alignment);
            EXPECT_EQ(cut.size(), whole.size());
            for (std::size_t i = 0; i < std::min(cut.size(), whole.size()); ++i) {
                if (cut[i] != whole[i]) {
                    ADD_FAILURE() << "line " << i << "\ncut:   " << cut[i]
                                  << "\nwhole: " << whole[i];
                    break;
                }
            }
        }
    }
}

// Breaks made in a long word go between letters, never between a letter and its marks: a
// letter and its marks are drawn as the one letter they make.
TEST(TextCut, LettersInALongWordKeepTheirMarks) {
    const Font f = Font::systemFont(14);
    const std::string composed = repeated("\u1EC7", 100);  // e with a dot below and a circumflex
    const std::string decomposed = repeated("e\u0323\u0302", 100);  // the same, spelt out
    EXPECT_NEAR(TextMeasure::boundingRect(decomposed, f, {2000, 100}).width(),
                TextMeasure::boundingRect(composed, f, {2000, 100}).width(), 0.01);
}

// The breaks a long word is given, and the end of a text cut short, fall only between grapheme
// clusters: never before a Thai vowel that joins its consonant, inside a conjunct, or between
// the jamo of one Hangul syllable.
TEST(TextCut, CutsFallBetweenClusters) {
    const Font f = Font::systemFont(14);
    const std::string zwsp = "\u200B";
    struct Case {
        const char* name;
        std::string cluster;  // repeated into one long word
    };
    const Case cases[] = {
        {"Thai consonant and SARA AM", "\u0E01\u0E33"},
        {"Thai consonant, tone mark and SARA AM", "\u0E01\u0E48\u0E33"},
        {"Devanagari conjunct", "\u0915\u094D\u0937"},
        {"Devanagari conjunct and vowel sign", "\u0915\u094D\u0937\u093F"},
        {"Hangul jamo of one syllable", "\u1100\u1161\u11A8"},
        {"Hangul jamo of an old syllable", "\u1109\u1100\u1161"},
        {"a letter and its marks", "e\u0323\u0302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = repeated(c.cluster, 20000);
        const TextCut::Part part = TextCut::visiblePart(text, f, 375, 667);
        EXPECT_FALSE(part.whole);
        // The part is the text's start with breaks put in; each break, and the end, sits where
        // a cluster starts.
        std::string kept;
        std::size_t breaks = 0, inside = 0;
        for (std::size_t i = 0; i < part.text.size();) {
            if (part.text.compare(i, zwsp.size(), zwsp) == 0) {
                ++breaks;
                inside += kept.size() % c.cluster.size() != 0;
                i += zwsp.size();
            } else {
                kept += part.text[i++];
            }
        }
        EXPECT_EQ(inside, 0u) << "of " << breaks << " breaks";
        EXPECT_GT(breaks, 0u);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
        EXPECT_EQ(kept.size() % c.cluster.size(), 0u) << "the end at byte " << kept.size();
    }
}
