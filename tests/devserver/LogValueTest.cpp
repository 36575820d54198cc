#include "devserver/LogValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogValue, ControlCharactersAreWrittenAsEscapes) {
    struct Case {
        std::string value;
        std::string shown;
    };
    const Case cases[] = {
        {"a\r\nb", "a\\r\\nb"},           {"\t", "\\t"},     {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[2J\x1f", "\\x1b[2J\\x1f"}, {"\x7f", "\\x7f"}, {"C:\\n", "C:\\\\n"},
        {"名 ~ ok", "名 ~ ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(devserver::logValue(c.value), c.shown) << c.shown;
}

}  // namespace
