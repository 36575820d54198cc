#include "platform/foundation/PayNotice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Settings.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(PayNoticeKey, MadeOnFirstNeedForItsOwnerOnlyThenKept) {
    testsupport::TempFolder folder;
    const fs::path file = folder.path() / "providers" / "pay-notice.key";
    const auto key = foundation::payNoticeKey(file);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64u);
    EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos) << *key;
    EXPECT_EQ(contents(file), *key);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(foundation::payNoticeKey(file), key);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
        << "nothing left beside it";

    testsupport::TempFolder other;
    EXPECT_NE(foundation::payNoticeKey(other.path() / "pay-notice.key"), key) << "random";
}

// Processes starting together (the server and the simulator) end with one key.
TEST(PayNoticeKey, MakersRacingAgreeOnOne) {
    testsupport::TempFolder folder;
    const fs::path file = folder.path() / "pay-notice.key";
    std::vector<std::optional<std::string>> keys(8);
    std::vector<std::thread> makers;
    for (auto& key : keys)
        makers.emplace_back([&key, &file] { key = foundation::payNoticeKey(file); });
    for (auto& t : makers)
        t.join();
    ASSERT_TRUE(keys[0]);
    for (const auto& key : keys)
        EXPECT_EQ(key, keys[0]);
    EXPECT_EQ(contents(file), *keys[0]);
}

TEST(PayNoticeKey, NoneWhenItCanBeNeitherReadNorMade) {
    testsupport::TempFolder folder;
    std::ofstream(folder.path() / "a-file") << "x";
    EXPECT_FALSE(foundation::payNoticeKey(folder.path() / "a-file" / "pay-notice.key"));
    std::ofstream(folder.path() / "empty.key").flush();
    EXPECT_FALSE(foundation::payNoticeKey(folder.path() / "empty.key")) << "never replaced";
}

TEST(PayNoticeKey, FileFromTheSettingsElseTheDataFolder) {
    testsupport::TempFolder folder;
    const char* before = std::getenv("DOVREL_DATA_DIR");
    const std::string saved = before ? before : "";
    ::setenv("DOVREL_DATA_DIR", folder.path().c_str(), 1);
    foundation::Settings::reset();
    EXPECT_EQ(foundation::payNoticeKeyFile(), folder.path() / "pay-notice.key");
    foundation::Settings::shared().set(foundation::kSettingPayNoticeKeyFile, "/keys/providers.key");
    EXPECT_EQ(foundation::payNoticeKeyFile(), fs::path("/keys/providers.key"));
    foundation::Settings::reset();
    if (before)
        ::setenv("DOVREL_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("DOVREL_DATA_DIR");
}

// Each of the key, the provider, the reference and the amount changes the signature.
TEST(PayNoticeSign, CoversTheProviderTheReferenceAndTheAmount) {
    const std::string base = foundation::payNoticeSign("k", "wechat", "wx1", 7980);
    EXPECT_EQ(base.size(), 64u);
    EXPECT_EQ(foundation::payNoticeSign("k", "wechat", "wx1", 7980), base);
    const std::set<std::string> signs = {
        base,
        foundation::payNoticeSign("k2", "wechat", "wx1", 7980),
        foundation::payNoticeSign("k", "alipay", "wx1", 7980),
        foundation::payNoticeSign("k", "wechat", "wx2", 7980),
        foundation::payNoticeSign("k", "wechat", "wx1", 7981),
        foundation::payNoticeSign("k", "wechat", "wx17", 980),  // the same characters joined
        foundation::payQuerySign("k", "wechat", "wx1"),
    };
    EXPECT_EQ(signs.size(), 7u);
    // HMAC-SHA256 of the parts, each after its length: "9:pay_query6:wechat3:wx1".
    EXPECT_EQ(foundation::payQuerySign("key", "wechat", "wx1"),
              "546bfe8d33f2c6b69d3366e999ce345a3b1e9614f99deb9bf307490fa3fe81a1");

    EXPECT_TRUE(foundation::paySignaturesMatch(base, base));
    EXPECT_FALSE(foundation::paySignaturesMatch(base, base.substr(1)));
    EXPECT_FALSE(foundation::paySignaturesMatch(base, ""));
    EXPECT_FALSE(foundation::paySignaturesMatch("", ""));
}

}  // namespace
