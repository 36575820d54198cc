/*
 * Tests TextMeasure::boundingRect and TextMeasure::lineHeight against the system font. The cases
 * cover repeatable figures for known texts, the height of one line, wrapping at the box width,
 * breaks inside long words, cutting to the box height, newlines, empty input, scaling with size,
 * the light face, and how far very long texts and runs of tabs are laid out. Most checks count
 * lines by dividing a returned height by lineHeight through lines(), so every result must be a
 * whole number of line heights.
 */
#include "platform/graphics/TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/TextCut.h"

using gfx::Font;
using gfx::Rect;
using gfx::TextMeasure;

namespace {

// kLatin has spaces to break at; kChinese has none, so any wrap inside it must fall between
// characters.
const char* kLatin = "The quick brown fox jumps over the lazy dog";
const char* kChinese = "电影票和演出票在线选座购买，支持快递配送与电子票";

double lines(const Rect& r, const Font& f) {
    return r.height() / TextMeasure::lineHeight(f);
}

}  // namespace

TEST(TextMeasure, UsesThePinnedSystemFamily) {
    EXPECT_TRUE(gfx::FontSystem::shared().hasSystemFamily());
}

// The figures belong to the pinned font package; a change means measured heights moved.
TEST(TextMeasure, KnownTextsMeasureTheSameEveryTime) {
    struct Case {
        const char* text;
        double size;
        double width, height;
    };
    // The Chinese width, 336.0, is its 24 characters at 14 points each.
    const Case cases[] = {
        {kLatin, 13, 260.671, 15.240},
        {kChinese, 14, 336.0, 16.413},
    };
    for (const auto& c : cases) {
        // The first measure is compared exactly with three more, so repeated calls must not drift.
        Rect first = TextMeasure::boundingRect(c.text, Font::systemFont(c.size), {2000, 2000});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TextMeasure::boundingRect(c.text, Font::systemFont(c.size), {2000, 2000}),
                      first);
        // The rect always starts at the origin; only its size carries the measure.
        EXPECT_EQ(first.origin, (gfx::Point{0, 0}));
        EXPECT_NEAR(first.width(), c.width, 0.01) << c.text;
        EXPECT_NEAR(first.height(), c.height, 0.01) << c.text;
    }
}

TEST(TextMeasure, OneLineTextMeasuresOneLineHeight) {
    for (double size : {11.0, 13.0, 14.0, 17.0}) {
        Font f = Font::systemFont(size);
        // For each size the line height must lie strictly between size and 1.6 × size; at 13 it is
        // 15.240, a ratio of about 1.17.
        Rect r = TextMeasure::boundingRect("￥35.00", f, {2000, 2000});
        EXPECT_DOUBLE_EQ(r.height(), TextMeasure::lineHeight(f));
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(TextMeasure::lineHeight(f), size);
        EXPECT_LT(TextMeasure::lineHeight(f), size * 1.6);
    }
}

TEST(TextMeasure, WrapsAtTheBoxWidth) {
    Font f = Font::systemFont(13);
    for (const char* text : {kLatin, kChinese}) {
        Rect wide = TextMeasure::boundingRect(text, f, {2000, 2000});
        // An ASSERT, because the lower bound below divides this one-line width.
        ASSERT_NEAR(lines(wide, f), 1, 1e-9);
        for (double width : {60.0, 100.0, 150.0}) {
            Rect r = TextMeasure::boundingRect(text, f, {width, 2000});
            EXPECT_LE(r.width(), width) << text << " in " << width;
            double n = lines(r, f);
            EXPECT_NEAR(n, std::round(n), 1e-6) << "whole lines";
            // No line is wider than the box, so there are at least wide/width lines; kLatin at 13
            // is about 260.7 wide, so in 60 it needs at least ceil(4.34) = 5.
            EXPECT_GE(n, std::ceil(wide.width() / width)) << text << " in " << width;
        }
    }
}

TEST(TextMeasure, LongWordsBreakBetweenCharacters) {
    Font f = Font::systemFont(13);
    // Forty letters with no space, so the only breaks are between letters.
    Rect r = TextMeasure::boundingRect("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", f, {50, 2000});
    EXPECT_LE(r.width(), 50);
    EXPECT_GT(lines(r, f), 3);
}

TEST(TextMeasure, KeepsOnlyTheLinesThatFitTheBoxHeight) {
    Font f = Font::systemFont(13);
    double line = TextMeasure::lineHeight(f);
    // A box 2.5 lines high keeps two whole lines; the partial third is dropped, not counted.
    Rect r = TextMeasure::boundingRect(kChinese, f, {60, line * 2.5});
    EXPECT_NEAR(lines(r, f), 2, 1e-6);
    // A box lower than one line still gets the first line.
    EXPECT_NEAR(lines(TextMeasure::boundingRect(kChinese, f, {60, 1}), f), 1, 1e-6);
}

TEST(TextMeasure, NewlinesStartLines) {
    Font f = Font::systemFont(14);
    EXPECT_NEAR(lines(TextMeasure::boundingRect("一\n二\n三", f, {2000, 2000}), f), 3, 1e-6);
}

TEST(TextMeasure, EmptyTextOrBoxMeasuresNothing) {
    // Empty text, or a box of zero width, gives the default Rect.
    EXPECT_EQ(TextMeasure::boundingRect("", Font::systemFont(13), {2000, 2000}), Rect());
    EXPECT_EQ(TextMeasure::boundingRect("abc", Font::systemFont(13), {0, 2000}), Rect());
}

TEST(TextMeasure, SizeScalesTheMeasure) {
    Rect small = TextMeasure::boundingRect("影院", Font::systemFont(10), {2000, 2000});
    Rect large = TextMeasure::boundingRect("影院", Font::systemFont(20), {2000, 2000});
    // Doubling the size doubles both sides, within 0.05 for rounding.
    EXPECT_NEAR(large.width(), small.width() * 2, 0.05);
    EXPECT_NEAR(large.height(), small.height() * 2, 0.05);
}

TEST(TextMeasure, LightDescriptorNamesTheLightSystemFont) {
    EXPECT_EQ(Font::withFamilyAndFace("System", "Light", 15), Font::lightSystemFont(15));
    Rect r = TextMeasure::boundingRect("标签", Font::withFamilyAndFace("System", "Light", 15),
                                       {2000, 2000});
    EXPECT_GT(r.width(), 0);
    EXPECT_DOUBLE_EQ(r.height(), TextMeasure::lineHeight(Font::lightSystemFont(15)));
}

TEST(TextMeasure, AWordLongerThanARunBreaksBetweenCharactersAtTheBoxWidth) {
    const Font f = Font::systemFont(13);
    // The advance of one letter, taken from ten letters laid out on one line.
    const double advance = TextMeasure::boundingRect("aaaaaaaaaa", f, {2000, 2000}).width() / 10;
    const int perLine = static_cast<int>(std::floor(50 / advance));
    Rect r = TextMeasure::boundingRect(std::string(200, 'a'), f, {50, 2000});
    // Full lines of letters, give or take the one where the breaks between letters begin.
    EXPECT_GE(lines(r, f), std::ceil(200.0 / perLine) - 1e-6);
    EXPECT_LE(lines(r, f), std::ceil(200.0 / perLine) + 1 + 1e-6);
    EXPECT_LE(r.width(), 50);
}

// Texts of the sizes a server can send: each is laid out only as far as the box reaches (the
// whole of them took from seconds to minutes).
TEST(TextMeasure, LongTextsFillTheBoxAndStopThere) {
    // Whole parts are appended, so the text can end up slightly longer than size.
    auto repeated = [](const std::string& part, std::size_t size) {
        std::string text;
        while (text.size() < size)
            text += part;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a failure message of one word", std::string(65536, 'x')},
        {"an article body of short lines", repeated("short line\n", 200 * 1024)},
        {"a word of a quarter million letters", std::string(262144, 'a')},
        {"four megabytes of text", repeated("电影 movie 演出", 4 << 20)},
    };
    const Font f = Font::systemFont(13);
    const double line = TextMeasure::lineHeight(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must fill the 2000-high box to within one line, and no more.
        Rect r = TextMeasure::boundingRect(c.text, f, {300, 2000});
        EXPECT_LE(r.height(), 2000);
        EXPECT_GT(r.height(), 2000 - line);
        EXPECT_LE(r.width(), 300);
        // A box without a height limit still stops at the largest box.
        Rect open = TextMeasure::boundingRect(c.text, f, {300, 1e9});
        EXPECT_LE(open.height(), gfx::TextCut::kMaxExtent);
    }
}

// Tabs at the end of a line run on past the box without wrapping; they take no room in it.
TEST(TextMeasure, TabsRunningPastTheBoxDoNotWidenIt) {
    const Font f = Font::systemFont(15);
    const std::string tabs(200, '\t');
    const std::string texts[] = {
        "Failed:" + tabs,
        tabs + "Try again later",
        "Failed:" + tabs + "\nTry again later",
        "Failed:" + std::string(1000000, '\t') + "\nTry again later",
    };
    for (const std::string& text : texts) {
        // Even a million tabs must leave the width within 220 and above zero.
        Rect r = TextMeasure::boundingRect(text, f, {220, 500});
        EXPECT_LE(r.width(), 220) << text.size() << " bytes";
        EXPECT_GT(r.width(), 0);
    }
}
