/*
 * Checks that UserInfo reads a JSON user record tolerantly. A record that is not an object leaves
 * it unloaded, with empty texts, zero sex and no bindings. Any object, even an empty one, counts
 * as loaded. Numbers and numeric texts are read alike for sex, the two binding flags and level.
 * Mobile and avatar count only when they are non-empty strings.
 */
#include "common/UserInfo.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(UserInfo, AbsentRecordIsNotLoadedAndReadsEmpty) {
    // The null, array and string records are all non-objects, so each must read as absent; dumping
    // the record in the message names the case that failed.
    for (const json& record : {json(), json::array({1}), json("x")}) {
        UserInfo info(record);
        EXPECT_FALSE(info.isLoaded()) << record.dump();
        EXPECT_EQ(info.img(), "");
        EXPECT_EQ(info.name(), "");
        EXPECT_EQ(info.level(), "");
        EXPECT_EQ(info.mobile(), "");
        EXPECT_FALSE(info.hasMobile());
        EXPECT_EQ(info.sexual(), 0);
        // Zero or missing sex reads as the "unknown" text.
        EXPECT_EQ(info.sexText(), "未知");
        EXPECT_FALSE(info.isWxBound());
        EXPECT_FALSE(info.isQqBound());
    }
}

TEST(UserInfo, FullRecord) {
    UserInfo info(json::parse(R"({"img": "http://127.0.0.1/a.png", "name": "小明", "level": 3,
        "mobile": "13800138000", "sexual": 1, "wx": "1", "qq": 0})"));
    EXPECT_TRUE(info.isLoaded());
    EXPECT_EQ(info.img(), "http://127.0.0.1/a.png");
    EXPECT_EQ(info.name(), "小明");
    // A numeric level comes back as its decimal text, so callers always get a string.
    EXPECT_EQ(info.level(), "3");
    EXPECT_EQ(info.mobile(), "13800138000");
    EXPECT_TRUE(info.hasMobile());
    EXPECT_EQ(info.sexText(), "男");
    // The string "1" counts as bound and the number 0 does not, so both forms of the flag are
    // read.
    EXPECT_TRUE(info.isWxBound());
    EXPECT_FALSE(info.isQqBound());
}

TEST(UserInfo, EmptyRecordIsLoadedWithEmptyValues) {
    UserInfo info(json::object());
    EXPECT_TRUE(info.isLoaded());
    EXPECT_EQ(info.name(), "");
    EXPECT_FALSE(info.hasMobile());
}

// Each row pairs a record with its expected readings. A nonzero number or numeric text binds (wx
// 7, qq "2"). Null, "", "x" and 0 do not. Sex 3 has no name and reads as "未知". A missing level
// reads as "".
TEST(UserInfo, NumbersAndNumericTextsAlike) {
    const struct {
        const char* record;
        std::int64_t sexual;
        const char* sexText;
        bool wx;
        bool qq;
        const char* level;
    } cases[] = {
        {R"({"sexual": "2", "wx": 0, "qq": 1, "level": "5"})", 2, "女", false, true, "5"},
        {R"({"sexual": 2, "wx": "0", "qq": "1", "level": 5})", 2, "女", false, true, "5"},
        {R"({"sexual": 0, "wx": 7, "qq": null})", 0, "未知", true, false, ""},
        {R"({"sexual": 3, "wx": "", "qq": "2"})", 3, "未知", false, true, ""},
        {R"({"wx": "x"})", 0, "未知", false, false, ""},
    };
    for (const auto& c : cases) {
        UserInfo info(json::parse(c.record));
        EXPECT_EQ(info.sexual(), c.sexual) << c.record;
        EXPECT_EQ(info.sexText(), c.sexText) << c.record;
        EXPECT_EQ(info.isWxBound(), c.wx) << c.record;
        EXPECT_EQ(info.isQqBound(), c.qq) << c.record;
        EXPECT_EQ(info.level(), c.level) << c.record;
    }
}

TEST(UserInfo, MobileAndAvatarOnlyAsNonEmptyStrings) {
    UserInfo emptyMobile(json::parse(R"({"mobile": "", "img": 5})"));
    EXPECT_FALSE(emptyMobile.hasMobile());
    EXPECT_EQ(emptyMobile.img(), "");
    UserInfo numericMobile(json::parse(R"({"mobile": 13800138000})"));
    // A numeric mobile still gives its digits through mobile(), but hasMobile() stays false.
    EXPECT_FALSE(numericMobile.hasMobile());  // the change screen's title wants a string
    EXPECT_EQ(numericMobile.mobile(), "13800138000");
}
