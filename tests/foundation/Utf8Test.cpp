#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, IllFormedSequencesAreReplaced) {
    const std::string bad = "\xEF\xBF\xBD";
    struct Case {
        std::string text, valid;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"小明😀", "小明😀"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last
        {"a\xFF"
         "b",
         "a" + bad + "b"},
        {"ab\xC3", "ab" + bad},                       // cut short
        {"\xC0\xAF", bad + bad},                      // overlong "/"
        {"\xE0\x80\xAF", bad + bad + bad},            // overlong, three bytes
        {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
        {"\xE5\xB0"
         "x",
         bad + bad + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(foundation::isValidUtf8(c.text), c.text == c.valid);
        EXPECT_EQ(foundation::validUtf8(c.text), c.valid);
        EXPECT_TRUE(foundation::isValidUtf8(foundation::validUtf8(c.text)));
    }
}

// Long ASCII runs are scanned several bytes at a time: a sequence is judged wherever it stands
// in them, at the start, in the middle of a word or in the tail.
TEST(Utf8, SequencesAreJudgedWhereverTheyStandInLongText) {
    const std::string ascii(20, 'a');
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(at);
        auto with = [&](const std::string& piece) {
            return ascii.substr(0, at) + piece + ascii.substr(at);
        };
        EXPECT_TRUE(foundation::isValidUtf8(with("中")));
        EXPECT_FALSE(foundation::isValidUtf8(with("\x80")));  // a stray continuation byte
        EXPECT_FALSE(foundation::isValidUtf8(with("\xFF")));
        EXPECT_FALSE(foundation::isValidUtf8(ascii.substr(0, at) + "\xE4\xB8"));  // cut short
    }
}

}  // namespace
