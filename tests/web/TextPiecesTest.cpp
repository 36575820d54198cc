/*
 * Checks how TextPieces::split cuts text into word and space pieces, in three ways. First, on
 * random short strings, it must agree with the litehtml engine's own split_text. Second, long
 * words must come back in bounded pieces that end on a character boundary. Third, malformed UTF-8
 * must come back as replacement characters. textPiecesOf gathers split's callbacks into one tagged
 * list, so a whole result compares in a single assertion. codePointsIn measures each piece for the
 * length checks.
 */
#include "platform/ui/web/TextPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/web/PageContainer.h"

using ui::web::TextPieces;

namespace {

// Each piece: 'w' and its text for a word, 's' for a space.
using TextPieceList = std::vector<std::pair<char, std::string>>;

// Records word and space callbacks in the order split makes them, so the list also shows how words
// and spaces interleave.
TextPieceList textPiecesOf(const std::string& text) {
    TextPieceList out;
    TextPieces::split(
        text, [&](const char* word) { out.emplace_back('w', word); },
        [&](const char* space) { out.emplace_back('s', space); });
    return out;
}

// Counts every byte that is not a UTF-8 continuation byte (top two bits 10). In well-formed text
// that is one per code point: a two-byte character adds 1, not 2.
std::size_t codePointsIn(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Joins `times` copies of piece; zero or a negative count gives an empty string.
std::string timesOver(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Words of ordinary length come out as the engine's own reading makes them.
TEST(TextPiecesTest, ReadsShortWordsAsTheEngineDoes) {
    // The container is built with an empty page only so the engine's split_text can be called as
    // the reference.
    ui::web::PageResources resources;
    ui::web::PageContainer container("", resources);
    // Letters, multibyte characters, several kinds of whitespace, punctuation and a digit are
    // mixed, so random joins meet each boundary between kinds of character.
    const std::vector<std::string> parts = {"a",
                                            "bc",
                                            "é",
                                            "e\xCC\x81",
                                            " ",
                                            "\t",
                                            "\n",
                                            "\r",
                                            "\f",
                                            "中",
                                            "文",
                                            "ก",
                                            "ำ",
                                            "-",
                                            "\xF0\x9F\x98\x80",
                                            "\xE2\x80\x8B",
                                            ".",
                                            "\xE3\x80\x80",
                                            "9"};
    // A fixed seed makes all 2000 rounds repeat exactly, and a failing text is printed with the
    // assertion.
    std::mt19937 random(20240612);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Each round joins 0 to 39 parts; a zero count gives an empty string, which both splitters
        // must treat alike.
        for (int n = int(random() % 40); n > 0; --n)
            text += parts[random() % parts.size()];
        TextPieceList engine;
        // The qualified name calls document_container's split_text without virtual dispatch, so
        // any override in PageContainer is bypassed and the engine's own reading is the reference.
        container.litehtml::document_container::split_text(
            text.c_str(), [&](const char* word) { engine.emplace_back('w', word); },
            [&](const char* space) { engine.emplace_back('s', space); });
        // ASSERT stops at the first mismatch, so one failing text is shown rather than up to 2000.
        ASSERT_EQ(textPiecesOf(text), engine) << text;
    }
}

// The code points of each piece of a word that keeps to pieces of 64 after the first.
std::vector<std::size_t> piecesOf(std::size_t first, std::size_t total) {
    // For example piecesOf(63, 4001) gives 63, then 61 pieces of 64 (3904 code points), then 34.
    // When total equals first, the list holds first alone.
    std::vector<std::size_t> out{first};
    // The step subtracts the piece just pushed, so the last piece takes whatever is left, at most
    // kMaxCharacters.
    for (std::size_t left = total - first; left > 0; left -= out.back())
        out.push_back(std::min<std::size_t>(left, TextPieces::kMaxCharacters));
    return out;
}

// A piece ends where a character ends: never inside a cluster (a vowel sign, jamo of one
// syllable), unless one character is longer than a piece.
TEST(TextPiecesTest, LongWordsComeInPiecesThatEndWithACharacter) {
    const std::string thai = "\xE0\xB8\x81\xE0\xB8\xB3";                  // กำ
    const std::string syllable = "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8";  // jamo L V T
    const std::string conjunct = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";  // क्ष
    const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";          // two regional indicators
    // The expected pieces follow from cluster sizes. Two-letter clusters after "x" give 201 code
    // points, split 63 (x and 31 clusters), 64, 64, 10. Three-jamo syllables stop at 63, which is
    // 21 whole syllables. The 101-code-point character is cut at 64 because it is longer than a
    // piece.
    struct Case {
        std::string name, word;
        std::vector<std::size_t> pieces;  // code points each
    } cases[] = {
        {"as long as a piece", std::string(64, 'w'), {64}},
        {"letters", std::string(200, 'w'), {64, 64, 64, 8}},
        {"two-letter clusters, even", timesOver(thai, 100), {64, 64, 64, 8}},
        {"two-letter clusters, after one letter", "x" + timesOver(thai, 100), {63, 64, 64, 10}},
        {"syllables of three jamo", timesOver(syllable, 50), {63, 63, 24}},
        {"conjuncts", timesOver(conjunct, 30), {63, 27}},
        {"flags", timesOver(flag, 100), {64, 64, 64, 8}},
        {"flags after one letter", "x" + timesOver(flag, 2000), piecesOf(63, 4001)},
        {"one character of a hundred and one", "a" + timesOver("\xCC\x81", 100), {64, 37}},
    };
    for (const auto& c : cases) {
        // The trailing " z" ends the word with a space and adds one more word, so the split must
        // resume normally after the long word's pieces.
        TextPieceList pieces = textPiecesOf(c.word + " z");
        std::vector<std::size_t> lengths;
        std::string joined;
        // The bound leaves out the last two entries, the space and "z"; everything before them
        // belongs to the long word.
        for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].first, 'w') << c.name;
            lengths.push_back(codePointsIn(pieces[i].second));
            joined += pieces[i].second;
        }
        EXPECT_EQ(lengths, c.pieces) << c.name;
        // Joining the pieces back must give the word byte for byte, so nothing is dropped or
        // repeated at the cuts.
        EXPECT_EQ(joined, c.word) << c.name;
        EXPECT_EQ(pieces.back(), (std::pair<char, std::string>('w', "z"))) << c.name;
    }
}

TEST(TextPiecesTest, BrokenUtf8ReadsAsReplacementCharacters) {
    // The literal is split after \xFF because a C++ hex escape would otherwise take the following
    // b as a hex digit. The expected output keeps the bad byte inside the first word as one
    // replacement character. The two trailing bytes after the space become two.
    EXPECT_EQ(textPiecesOf("a\xFF"
                           "b \xE4\xB8"),
              (TextPieceList{{'w',
                              "a\xEF\xBF\xBD"
                              "b"},
                             {'s', " "},
                             {'w', "\xEF\xBF\xBD\xEF\xBF\xBD"}}));
    // Five bytes give five replacement characters, and they form a single word: replacement
    // characters count as word text, not as space.
    EXPECT_EQ(textPiecesOf("\xC0\xAF\xED\xA0\x80"),
              (TextPieceList{{'w', timesOver("\xEF\xBF\xBD", 5)}}));
}

}  // namespace
