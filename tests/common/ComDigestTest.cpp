/*
 * Checks the hex digests: the uppercase MD5 of a text, a lowercase password digest taken over the
 * password plus a suffix from the settings, and a random UUID written as 32 uppercase hex digits.
 * The isHex32 helper checks length, digits and letter case in one pass.
 */
#include "common/ComDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/ComDefine.h"
#include "platform/foundation/Settings.h"

namespace {
// 32 digits of 0-9 and the six letters of the given case.
bool isHex32(const std::string& s, char a) {
    // The letters accepted run from a to a+5, so passing 'A' or 'a' also fixes the case.
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [a](char c) {
               return (c >= '0' && c <= '9') || (c >= a && c <= a + 5);
           });
}
}  // namespace

TEST(Md5Upper, KnownDigestsInUpperCase) {
    const struct {
        std::string text;
        const char* md5;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},                      // UTF-8 bytes
        {std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72"},  // up to a zero byte
    };
    // Hashing stops at a zero byte, so "abc\0def" gives the same digest as "abc".
    for (const auto& c : cases) {
        std::string d = md5Upper(c.text);
        EXPECT_EQ(d, c.md5);
        EXPECT_TRUE(isHex32(d, 'A')) << d;
    }
}

TEST(PwdDigest, LowerCaseMd5OfPasswordAndTheSharedSuffix) {
    // The settings are reset so the default suffix applies.
    foundation::Settings::reset();
    EXPECT_EQ(def::pwdDigestSuffix(), ":dovrel");
    std::string d = pwdDigest("123456");
    EXPECT_EQ(d, "2f3d74e9f43ef7b61a81b8d967108338");  // md5 of "123456:dovrel"
    EXPECT_TRUE(isHex32(d, 'a')) << d;
    EXPECT_TRUE(isHex32(pwdDigest(""), 'a'));
    EXPECT_TRUE(isHex32(pwdDigest("密码Pass"), 'a'));
}

TEST(PwdDigest, SuffixComesFromTheSettings) {
    foundation::Settings::reset();
    // Setting the suffix changes the digest of the same password.
    foundation::Settings::shared().set(def::kSettingPwdDigestSuffix, ":abcdef");
    EXPECT_EQ(pwdDigest("123456"), "345ad97f4a379f1ebae38cade14e8b0c");  // "123456:abcdef"
    foundation::Settings::reset();
}

TEST(MakeUUID, ThirtyTwoUpperCaseHexDigitsAndNewEachTime) {
    std::string a = makeUUID();
    std::string b = makeUUID();
    EXPECT_TRUE(isHex32(a, 'A')) << a;
    EXPECT_TRUE(isHex32(b, 'A')) << b;
    EXPECT_NE(a, b);
    // Index 12 of the 32 digits is where the UUID's version digit falls.
    EXPECT_EQ(a[12], '4');  // a random (version 4) UUID
}
