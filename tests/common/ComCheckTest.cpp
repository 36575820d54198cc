/*
 * Checks the input validators and the check helpers built on them. A helper returns whether its
 * value passes, and on a failure it shows the given message as an Info entry on the shared
 * progress overlay. The fixture gives the main run loop a manual clock and resets the overlay
 * before and after each test. The history therefore starts empty, and the overlay's timed
 * dismissal happens only when a test advances the clock.
 */
#include "common/ComCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ProgressOverlay.h"

using nlohmann::json;
using Overlay = ui::ProgressOverlay;

namespace {

class ComCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        Overlay::resetShared();
    }
    void TearDown() override {
        Overlay::resetShared();
        foundation::RunLoop::resetMain();
    }
    // Every message the overlay was asked to show since the last reset, in order.
    static const std::vector<Overlay::Entry>& history() { return Overlay::shared().history(); }
};

// A text to check, possibly absent, and whether it should pass.
struct DigitsCase {
    std::optional<std::string> text;
    bool valid;
};

}  // namespace

// Exactly 11 bytes, each '0' to '9'. An absent value fails like an empty one, and a full-width
// digit fails because it is not an ASCII digit.
TEST_F(ComCheck, PhoneNumberIsExactlyElevenAsciiDigits) {
    const DigitsCase cases[] = {
        {"13800138000", true},   {"00000000000", true}, {"1380013800", false},  // 10 digits
        {"138001380001", false},                                                // 12 digits
        {"138 0013800", false},   // a space among 11 characters
        {"1380013800\n", false},  // a trailing line break is not a digit
        {"1380013800０", false},  // a full-width digit: 11 characters, not 0-9
        {"1380013800a", false},  {"", false},           {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPhoneNumber(c.text), c.valid) << c.text.value_or("(none)");
    }
}

// The same rule with 6 digits; a leading zero counts as a digit.
TEST_F(ComCheck, VerificationCodeIsExactlySixAsciiDigits) {
    const DigitsCase cases[] = {
        {"012345", true},   {"999999", true},  {"12345a", false}, {"12345", false},
        {"1234567", false}, {"12 345", false}, {"", false},       {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isVCode(c.text), c.valid) << c.text.value_or("(none)");
    }
}

// Accepts an optional, a string, a C string that may be null, or a JSON value. A JSON value passes
// only when it is a non-empty string, so a number fails.
TEST_F(ComCheck, ValidStringIsPresentAndNotEmpty) {
    EXPECT_TRUE(isValidStr(std::optional<std::string>("a")));
    EXPECT_FALSE(isValidStr(std::optional<std::string>("")));
    EXPECT_FALSE(isValidStr(std::optional<std::string>()));
    EXPECT_TRUE(isValidStr(std::string("地址")));
    EXPECT_FALSE(isValidStr(std::string()));
    EXPECT_TRUE(isValidStr("x"));
    EXPECT_FALSE(isValidStr(""));
    EXPECT_FALSE(isValidStr(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isValidStr(json("x")));
    EXPECT_FALSE(isValidStr(json("")));
    EXPECT_FALSE(isValidStr(json()));
    EXPECT_FALSE(isValidStr(json(5)));
}

// Blank means every character is white space, a format character or a control character. Bytes
// that are not valid UTF-8, including a cut sequence, count as content.
TEST_F(ComCheck, BlankIsNothingButWhiteSpaceFormatAndControlCharacters) {
    const struct {
        std::string text;
        bool blank;
    } cases[] = {
        {"", true},
        {" \t\r\n\v\f", true},
        {"\u3000", true},                    // ideographic space
        {"\u00A0\u2007\u202F", true},        // no-break spaces
        {"\u200B\u200C\u200D\u2060", true},  // zero-width characters
        {"\uFEFF\u00AD", true},              // byte order mark, soft hyphen
        {"\u2028\u2029\u0085", true},        // line and paragraph separators, next line
        {std::string("\0 \0", 3), true},
        {"\x1B\x7F", true},
        {"a", false},
        {"\u3000a\u3000", false},
        {"中", false},
        {"\u00B7", false},    // a middle dot shows
        {"\xFF", false},      // not UTF-8: bytes, not blanks
        {"\xE3\x80", false},  // a cut ideographic space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(isBlankStr(c.text), c.blank);
    }
}

// Only a non-empty array passes. An object, or a string that looks like an array, fails, and a
// plain vector passes when it has elements.
TEST_F(ComCheck, ValidArrayIsPresentAndNotEmpty) {
    EXPECT_TRUE(isValidAry(json::array({1})));
    EXPECT_FALSE(isValidAry(json::array()));
    EXPECT_FALSE(isValidAry(json()));
    EXPECT_FALSE(isValidAry(json::object({{"a", 1}})));  // a dictionary is not a list
    EXPECT_FALSE(isValidAry(json("[1]")));
    EXPECT_TRUE(isValidAry(std::vector<int>{1, 2}));
    EXPECT_FALSE(isValidAry(std::vector<json>{}));
}

// Each failing check adds one Info entry in call order, and the overlay ends up showing the last
// one.
TEST_F(ComCheck, FailedCheckShowsItsMessageAsInfo) {
    EXPECT_FALSE(checkStr(std::optional<std::string>(), "评论内容不能为空"));
    EXPECT_FALSE(checkAry(json(), "没有电影排期!"));
    EXPECT_FALSE(checkPhone(std::string("1380013800"), "请输入正确的手机号码"));
    EXPECT_FALSE(checkVCode(std::string("12345a"), "请输正确的入验证码"));
    EXPECT_FALSE(checkAndTip(false, "请选择演出时间"));
    EXPECT_FALSE(checkAry(std::vector<int>{}, "请选择座位"));

    const std::vector<Overlay::Entry> expected = {
        {Overlay::Kind::Info, "评论内容不能为空"},     {Overlay::Kind::Info, "没有电影排期!"},
        {Overlay::Kind::Info, "请输入正确的手机号码"}, {Overlay::Kind::Info, "请输正确的入验证码"},
        {Overlay::Kind::Info, "请选择演出时间"},       {Overlay::Kind::Info, "请选择座位"},
    };
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(Overlay::shared().kind(), Overlay::Kind::Info);
    EXPECT_EQ(Overlay::shared().text(), "请选择座位");
}

// Passing checks leave the history empty and the overlay hidden.
TEST_F(ComCheck, PassingCheckShowsNothing) {
    EXPECT_TRUE(checkStr("内容", "msg"));
    EXPECT_TRUE(checkStr(json("内容"), "msg"));
    EXPECT_TRUE(checkAry(json::array({"20151224"}), "msg"));
    EXPECT_TRUE(checkPhone(std::string("13800138000"), "msg"));
    EXPECT_TRUE(checkVCode(std::string("012345"), "msg"));
    EXPECT_TRUE(checkAndTip(true, "msg"));
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(Overlay::shared().isVisible());
}

TEST_F(ComCheck, InfoMessageGoesAwayByItself) {
    checkAndTip(false, "请选择演出时间");
    EXPECT_TRUE(Overlay::shared().isVisible());
    // Advancing the manual clock past the message's display duration is what hides it; nothing
    // hides it before the clock moves.
    foundation::RunLoop::main().advance(Overlay::displayDuration("请选择演出时间") + 0.1);
    EXPECT_FALSE(Overlay::shared().isVisible());
}
