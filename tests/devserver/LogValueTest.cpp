#include "devserver/LogValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string value;
    std::string shown;
};

void expectShown(const Case& c) {
    EXPECT_EQ(devserver::logValue(c.value), c.shown) << testing::PrintToString(c.value);
}

TEST(LogValue, ControlCharactersAreWrittenAsEscapes) {
    const Case cases[] = {
        {"a\r\nb", "a\\r\\nb"},           {"\t", "\\t"},     {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[2J\x1f", "\\x1b[2J\\x1f"}, {"\x7f", "\\x7f"}, {"C:\\n", "C:\\\\n"},
        {"名 ~ ok", "名 ~ ok"},
    };
    for (const Case& c : cases)
        expectShown(c);
}

// Some readers of the log end a line at U+0085, U+2028 or U+2029, or act on the other C1
// controls; their neighbours are ordinary characters and stay as they are.
TEST(LogValue, C1ControlsAndLineSeparatorsAreWrittenAsEscapes) {
    const Case cases[] = {
        {"a\xC2\x85"
         "b",
         "a\\u0085b"},
        {"\xC2\x80\xC2\x9F", "\\u0080\\u009f"},
        {"\xC2\x9B"
         "2J",
         "\\u009b2J"},
        {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
        {"\xC2\xA0\xE2\x80\xA7", "\xC2\xA0\xE2\x80\xA7"},
        {"小明😀", "小明😀"},
    };
    for (const Case& c : cases)
        expectShown(c);
}

// A byte that is no UTF-8 character is written as the byte, and what follows it is read afresh.
TEST(LogValue, BytesThatAreNoCharactersAreWrittenAsBytes) {
    const Case cases[] = {
        {"\x80\xBF", "\\x80\\xbf"},                    // continuation bytes alone
        {"a\xFF", "a\\xff"},                           // never in UTF-8
        {"\xC0\x8A", "\\xc0\\x8a"},                    // overlong line feed
        {"\xE0\x80\x8A", "\\xe0\\x80\\x8a"},           // overlong, three bytes
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xE5\xB0"
         "x",
         "\\xe5\\xb0x"},                   // cut short
        {"名\xE2\x80", "名\\xe2\\x80"},    // cut short at the end
        {"\xE2\xC2\x85", "\\xe2\\u0085"},  // a cut sequence, then U+0085
    };
    for (const Case& c : cases)
        expectShown(c);
}

}  // namespace
