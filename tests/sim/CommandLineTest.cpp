/*
 * Checks how sim::parseCommandLine splits one line of a simulator script into a command name and
 * its arguments, and how it reports a bad line. A line that is blank, or whose first non-space
 * character is #, gives neither a command nor an error.
 */
#include <gtest/gtest.h>

#include "sim/CommandLine.h"

namespace {

using sim::parseCommandLine;

struct LineCase {
    const char* line;
    const char* name;  // nullptr: no command
    std::vector<std::string> args;
};

TEST(CommandLine, SplitsWordsAndQuotes) {
    // Double and single quotes group words, backslash escapes a quote inside double quotes, and ""
    // gives an empty argument. A # after the first word is kept as text, and a trailing carriage
    // return is dropped.
    const LineCase cases[] = {
        {"tap 登录", "tap", {"登录"}},
        {"  type   手机号  13800001227 ", "type", {"手机号", "13800001227"}},
        {"tap \"sign in\"", "tap", {"sign in"}},
        {"type 'a b' c", "type", {"a b", "c"}},
        {"type x \"say \\\"hi\\\"\"", "type", {"x", "say \"hi\""}},
        {"type x \"\"", "type", {"x", ""}},
        {"tap #3", "tap", {"#3"}},
        {"expect a#b", "expect", {"a#b"}},
        {"back\r", "back", {}},
        {"", nullptr, {}},
        {"   ", nullptr, {}},
        {"# a comment", nullptr, {}},
        {"   # indented comment", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = parseCommandLine(c.line);
        EXPECT_TRUE(parsed.error.empty());
        if (!c.name) {
            EXPECT_FALSE(parsed.command);
            continue;
        }
        ASSERT_TRUE(parsed.command);
        EXPECT_EQ(parsed.command->name, c.name);
        EXPECT_EQ(parsed.command->args, c.args);
    }
}

TEST(CommandLine, UnterminatedQuoteIsAnError) {
    auto parsed = parseCommandLine("tap \"sign in");
    EXPECT_FALSE(parsed.command);
    EXPECT_NE(parsed.error.find("unterminated"), std::string::npos);
}

TEST(CommandLine, RestJoinsTheFreeText) {
    auto parsed = parseCommandLine("type 昵称 hello  big world");
    ASSERT_TRUE(parsed.command);
    // rest(1) joins the words from the second argument on with single spaces, so the double space
    // is lost; an index past the end gives an empty string.
    EXPECT_EQ(parsed.command->rest(1), "hello big world");
    EXPECT_EQ(parsed.command->rest(9), "");
}

}  // namespace
