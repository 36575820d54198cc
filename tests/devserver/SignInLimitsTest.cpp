// Passwords cannot be tried without end: repeated failures hold the account a while.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devserver/LogValue.h"
#include "devserver/ServerState.h"
#include "devserver/SignInGuard.h"
#include "tests/devserver/AccountFixture.h"

namespace {

std::string repeatedText(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

TEST_F(AccountTest, RepeatedWrongPasswordsHoldTheAccountAWhile) {
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(signInAnswer("dovrel", "wrong")["msg"], "用户名或密码错误") << "try " << i;
    const std::string locked = "密码错误次数过多，请15分钟后再试";
    EXPECT_EQ(signInAnswer("dovrel", "wrong")["msg"], locked);
    // The right password, by name or by number, waits too; other users do not.
    EXPECT_EQ(signInAnswer("dovrel", "dovrel123")["msg"], locked);
    EXPECT_EQ(signInAnswer(kDovrelMobile, "dovrel123")["msg"], locked);
    EXPECT_EQ(signInAnswer("lina", "lina2015")["status"], 0);
    EXPECT_TRUE(log.contains("devserver refused login"));

    // A name nobody has answers the same, so the answers tell no one which names exist.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(signInAnswer("nobody", "wrong")["msg"], "用户名或密码错误");
    EXPECT_EQ(signInAnswer("nobody", "wrong")["msg"], locked);

    // Recovery by SMS proves the number: the new password signs in at once.
    const std::string code = sendCode(kDovrelMobile);
    ASSERT_EQ(
        get("reset_password",
            {{"mobile", kDovrelMobile}, {"vcode", code}, {"pwd", digest("renewed1")}})["status"],
        0);
    EXPECT_EQ(signInAnswer("dovrel", "renewed1")["status"], 0);
}

TEST_F(AccountTest, AWrongOldPasswordCountsAsAWrongPassword) {
    const std::string key = signIn("guest", "guest888");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(get("update_password",
                      {{"key", key}, {"pwd", digest("n1")}, {"opwd", digest("guess")}})["msg"],
                  "原密码错误");
    }
    const std::string locked = "密码错误次数过多，请15分钟后再试";
    EXPECT_EQ(get("update_password",
                  {{"key", key}, {"pwd", digest("n1")}, {"opwd", digest("guess")}})["msg"],
              locked);
    EXPECT_EQ(get("update_password",
                  {{"key", key}, {"pwd", digest("n1")}, {"opwd", digest("guest888")}})["msg"],
              locked);
    EXPECT_EQ(signInAnswer("guest", "guest888")["msg"], locked);
}

// A name longer than any account's, or bytes that are no UTF-8 text, is refused as a wrong one
// before it is counted, so that made-up names of any size or bytes are not kept; names up to the
// longest an account may have are counted and held.
TEST_F(AccountTest, NamesLongerThanAnyAccountsAreNotKept) {
    struct Case {
        const char* name;
        std::string uid;
        bool counted;
    };
    const Case cases[] = {
        {"64 letters", std::string(64, 'x'), true},
        {"65 letters", std::string(65, 'x'), false},
        {"64 characters of three bytes", repeatedText("名", 64), true},
        {"65 characters of three bytes", repeatedText("名", 65), false},
        {"a megabyte", std::string(1 << 20, 'x'), false},
        {"64 characters of four bytes", repeatedText("😀", 64), true},
        {"65 characters of four bytes", repeatedText("😀", 65), false},
        {"64 continuation bytes", std::string(64, '\x80'), false},
        {"a megabyte of continuation bytes", std::string(1 << 20, '\xBF'), false},
        {"a name with a stray byte", "nobody\xFF", false},
        {"a name cut short", "名\xE5\x90", false},
        {"64 characters and a continuation byte", repeatedText("名", 64) + "\x80", false},
    };
    const auto& guard = server->state().signIns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t kept = guard.size();
        std::string last;
        for (int i = 0; i < 5; ++i)
            last = post("login", {{"uid", c.uid}, {"pwd", digest("wrong")}})["msg"];
        EXPECT_EQ(guard.size(), kept + (c.counted ? 1 : 0));
        EXPECT_EQ(last, c.counted ? "密码错误次数过多，请15分钟后再试" : "用户名或密码错误");
        EXPECT_EQ(log.contains(devserver::logValue("name:" + c.uid)), c.counted);
    }
}

using devserver::SignInGuard;

TEST(SignInGuard, FiveFailuresWithinTheWindowHoldTheAccountForItsTime) {
    std::int64_t now = 10'000;
    SignInGuard guard([&] { return now; });
    for (int i = 0; i < 4; ++i) {
        guard.failed("user:1");
        now += 200;  // the fifth failure comes 800 s after the first: still within the window
    }
    EXPECT_EQ(guard.heldFor("user:1"), 0);
    guard.failed("user:1");
    EXPECT_EQ(guard.heldFor("user:1"), 900);
    EXPECT_EQ(guard.heldFor("user:2"), 0);
    now += 899;
    EXPECT_EQ(guard.heldFor("user:1"), 1);
    now += 1;
    EXPECT_EQ(guard.heldFor("user:1"), 0);
    // The hold ended with a fresh count: one more failure does not hold again.
    guard.failed("user:1");
    EXPECT_EQ(guard.heldFor("user:1"), 0);
}

TEST(SignInGuard, OldFailuresAreForgottenAndAClearStartsAgain) {
    std::int64_t now = 10'000;
    SignInGuard guard([&] { return now; });
    for (int i = 0; i < 4; ++i)
        guard.failed("a");
    now += 900;
    guard.failed("a");
    EXPECT_EQ(guard.heldFor("a"), 0) << "four failures a window ago no longer count";

    for (int i = 0; i < 3; ++i)
        guard.failed("b");
    guard.clear("b");
    guard.failed("b");
    guard.failed("b");
    EXPECT_EQ(guard.heldFor("b"), 0);
    for (int i = 0; i < 5; ++i)
        guard.failed("c");
    guard.clear("c");
    EXPECT_EQ(guard.heldFor("c"), 0) << "a clear ends a hold";
}

TEST(SignInGuard, SweepingMadeUpNamesKeepsTheHolds) {
    std::int64_t now = 10'000;
    SignInGuard guard([&] { return now; });
    for (int i = 0; i < 5; ++i)
        guard.failed("name:7");
    now += 1000;  // the names below are then stale, the hold is not
    for (int i = 0; i < 5; ++i)
        guard.failed("user:1");
    for (int i = 0; i < 5000; ++i)
        guard.failed("name:" + std::to_string(i + 100));
    EXPECT_EQ(guard.heldFor("user:1"), 900);
    EXPECT_EQ(guard.heldFor("name:7"), 0);
}

}  // namespace
