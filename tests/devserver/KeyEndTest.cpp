// A changed or reset password ends the sign-ins made with the old one.

#include <string>

#include "tests/devserver/AccountFixture.h"

namespace {

// Two keys of one user: the key that makes the change keeps working and the other one ends, while
// a third key of another user is untouched.
TEST_F(AccountTest, ChangingThePasswordEndsTheOtherKeys) {
    const std::string before = signIn("dovrel", "dovrel123");
    const std::string changer = signIn("dovrel", "dovrel123");
    const std::string other = signIn("lina", "lina2015");
    ASSERT_EQ(
        get("update_password",
            {{"key", changer}, {"pwd", digest("fresh1")}, {"opwd", digest("dovrel123")}})["status"],
        0);
    EXPECT_EQ(me(before)["status"], -2);
    // An ended key is refused with -2 by other methods too, not only by me.
    EXPECT_EQ(get("add_addr", {{"key", before},
                               {"name", "某人"},
                               {"tel", "13600001111"},
                               {"addr", "某路1号"},
                               {"area", "北京市,11,北京市,1101,东城区,110101"}})["status"],
              -2);
    EXPECT_EQ(me(changer)["status"], 0) << "the screen that changed it stays signed in";
    EXPECT_EQ(me(other)["status"], 0);
}

TEST_F(AccountTest, ResettingThePasswordEndsEveryKey) {
    const std::string key = signIn("dovrel", "dovrel123");
    // A reset needs no key, only a code sent to the account's mobile; afterwards every old key
    // ends and the new password signs in.
    const std::string code = sendCode(kDovrelMobile);
    ASSERT_EQ(
        get("reset_password",
            {{"mobile", kDovrelMobile}, {"vcode", code}, {"pwd", digest("fresh1")}})["status"],
        0);
    EXPECT_EQ(me(key)["status"], -2);
    EXPECT_EQ(me(signIn("dovrel", "fresh1"))["status"], 0);
}

}  // namespace
