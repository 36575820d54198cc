// SMS codes a stranger cannot guess: few wrong tries, one code a minute per number.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "devserver/VerificationCodes.h"
#include "tests/devserver/AccountFixture.h"

namespace {

std::string otherCode(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
}

TEST_F(AccountTest, FiveWrongCodesVoidTheCodeForEveryRoad) {
    const std::string code = sendCode(kDovrelMobile);
    ASSERT_EQ(code.size(), 6u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(
            get("verify_vcode", {{"mobile", kDovrelMobile}, {"vcode", otherCode(code)}})["msg"],
            "验证码错误")
            << "wrong try " << i;
    }
    // The fifth wrong try, by another method that takes codes, ends the code.
    auto fifth =
        get("reset_password",
            {{"mobile", kDovrelMobile}, {"vcode", otherCode(code)}, {"pwd", digest("x1")}});
    EXPECT_EQ(fifth["status"], -3);
    EXPECT_EQ(fifth["msg"], "验证码错误次数过多，请重新获取");
    // Now even the right code is refused, and the password stays.
    auto right = get("reset_password",
                     {{"mobile", kDovrelMobile}, {"vcode", code}, {"pwd", digest("taken1")}});
    EXPECT_EQ(right["msg"], "验证码错误次数过多，请重新获取");
    EXPECT_EQ(get("verify_vcode", {{"mobile", kDovrelMobile}, {"vcode", code}})["status"], -3);
    EXPECT_EQ(signInAnswer("dovrel", "taken1")["status"], -3);
    EXPECT_EQ(signInAnswer("dovrel", "dovrel123")["status"], 0);
}

TEST_F(AccountTest, ANumberGetsOneCodeAMinute) {
    const std::string first = sendCode(kDovrelMobile);
    auto again = get("send_vcode", {{"mobile", kDovrelMobile}});
    EXPECT_EQ(again["status"], -3);
    EXPECT_EQ(again["msg"], "验证码发送过于频繁，请60秒后再试");
    EXPECT_EQ(inbox(kDovrelMobile), first) << "the code sent stays the number's code";
    EXPECT_EQ(get("verify_vcode", {{"mobile", kDovrelMobile}, {"vcode", first}})["status"], 0);
    // Another number is not held up, and the refusal is in the log.
    EXPECT_EQ(get("send_vcode", {{"mobile", "13900002015"}})["status"], 0);
    EXPECT_TRUE(log.contains("devserver refused send_vcode to 13800001227"));
}

using devserver::VerificationCodes;
using Check = VerificationCodes::Check;

TEST(VerificationCodes, AResendWaitsAMinuteAndANewCodeHasItsOwnTries) {
    std::int64_t now = 1000;
    VerificationCodes codes([&] { return now; });
    const std::string mobile = "13700001111";
    EXPECT_EQ(codes.resendWait(mobile), 0);
    const std::string first = codes.issue(mobile);
    EXPECT_EQ(codes.resendWait(mobile), 60);
    for (int i = 0; i < 5; ++i)
        codes.check(mobile, otherCode(first));
    EXPECT_EQ(codes.check(mobile, first), Check::TooManyTries);
    now += 59;
    EXPECT_EQ(codes.resendWait(mobile), 1);
    EXPECT_EQ(codes.resendWait("13600000000"), 0) << "each number waits on its own";
    now += 1;
    EXPECT_EQ(codes.resendWait(mobile), 0);
    const std::string second = codes.issue(mobile);
    EXPECT_EQ(codes.check(mobile, otherCode(second)), Check::Wrong);
    EXPECT_EQ(codes.check(mobile, second), Check::Ok);
}

TEST(VerificationCodes, EveryDigitTurnsUpInEveryPlace) {
    // A code drawn as "100000 + n" or from few values would miss some here.
    VerificationCodes codes;
    std::vector<std::set<char>> seen(6);
    for (int i = 0; i < 1000; ++i) {
        const std::string code = codes.issue("13700001111");
        ASSERT_EQ(code.size(), 6u);
        for (std::size_t at = 0; at < code.size(); ++at) {
            ASSERT_TRUE(code[at] >= '0' && code[at] <= '9') << code;
            seen[at].insert(code[at]);
        }
    }
    for (const auto& digits : seen)
        EXPECT_EQ(digits.size(), 10u);
}

}  // namespace
