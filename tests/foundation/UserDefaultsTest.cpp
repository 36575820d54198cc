#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/DiskSync.h"
#include "platform/foundation/Log.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SmallDisk.h"

namespace fs = std::filesystem;
using foundation::LogCapture;
using foundation::SyncCapture;
using foundation::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ud-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / UserDefaults::kFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(UserDefaultsTest, ValuesPersistAcrossAReopen) {
    {
        UserDefaults d(file);
        d.setString("userId", "alice");
        d.setString("userKey", "K1");  // two writes in a row, then the "process" ends
        d.setString("gone", "x");
        d.removeObjectForKey("gone");
    }
    UserDefaults again(file);
    EXPECT_EQ(again.stringForKey("userId"), "alice");
    EXPECT_EQ(again.stringForKey("userKey"), "K1");
    EXPECT_EQ(again.stringForKey("gone"), std::nullopt);
    EXPECT_EQ(again.stringForKey("never"), std::nullopt);
}

TEST_F(UserDefaultsTest, WriteLeavesNoTemporaryFileBehind) {
    UserDefaults d(file);
    d.setString("a", "1");
    d.setString("b", "2");
    std::vector<fs::path> inFolder;
    for (const auto& entry : fs::directory_iterator(dir))
        inFolder.push_back(entry.path());
    EXPECT_EQ(inFolder, std::vector<fs::path>{file});
}

// Another local user may plant a link where a temporary file of a fixed name would go; the
// write must not follow it into the file it names.
TEST_F(UserDefaultsTest, ALinkPlantedBesideTheStoreIsNotFollowed) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, fs::path(file.string() + ".tmp"));
    UserDefaults d(file);
    d.setString("userKey", "K1");
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me");
    EXPECT_TRUE(fs::is_symlink(fs::path(file.string() + ".tmp")));
    EXPECT_EQ(UserDefaults(file).stringForKey("userKey"), "K1");
}

TEST_F(UserDefaultsTest, StaleTemporaryFileFromACrashIsIgnored) {
    {
        UserDefaults d(file);
        d.setString("a", "1");
    }
    std::ofstream(file.string() + ".tmp") << "{\"a\": \"half";
    UserDefaults again(file);
    EXPECT_EQ(again.stringForKey("a"), "1");
}

// A process killed between writing its temporary file and renaming it leaves that file, with
// the key it was writing: the next start removes it, and only the store's own. A fresh one is the
// write in progress of another process on the same folder: it stays, so that its rename works.
TEST_F(UserDefaultsTest, TemporaryFilesOfAKilledWriteAreRemovedAtStart) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path killed = file.string() + ".tmp-Ab12Cd";
    const fs::path planted = file.string() + ".tmp-Zz99Yy";
    const fs::path inProgress = file.string() + ".tmp-Ef34Gh";
    std::ofstream(killed) << R"({"userKey": "K1"})";
    fs::last_write_time(killed, fs::file_time_type::clock::now() - std::chrono::seconds(61));
    fs::create_symlink(victim, planted);
    std::ofstream(inProgress) << R"({"userId": "bob"})";
    const std::vector<fs::path> kept = {
        dir / "other.json.tmp-Ab12Cd",      // another file's
        file.string() + ".tmp",             // not of this kind
        file.string() + ".tmp-Ab12C",       // nor this
        file.string() + ".tmp-Ab12Cd.bak",  // nor this
    };
    for (const auto& path : kept) {
        std::ofstream(path) << "x";
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    UserDefaults d(file);
    EXPECT_EQ(d.stringForKey("userKey"), std::nullopt);
    EXPECT_FALSE(fs::exists(fs::symlink_status(killed)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
    EXPECT_TRUE(fs::exists(victim));
    for (const auto& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    ASSERT_TRUE(fs::exists(inProgress));
    fs::rename(inProgress, file);
    EXPECT_EQ(UserDefaults(file).stringForKey("userId"), "bob");
}

// A sign-out on a full disk: the key must not come back at the next start, and every other value
// stays, the name the sign-in screen offers among them. The store is flushed where it is.
TEST_F(UserDefaultsTest, ARemovalOnAFullDiskKeepsEveryOtherValue) {
    const auto outcome = testsupport::onASmallDisk(dir, [this] {
        UserDefaults d(file);
        d.setString("userId", "alice");
        d.setString("userKey", "K1");
        d.setString("city", "上海");
        testsupport::fillDisk(dir);
        SyncCapture sync;
        d.removeObjectForKey("userKey");
        std::string seen;
        UserDefaults again(file);
        for (const char* key : {"userId", "userKey", "city"})
            seen += std::string(key) + "=" + again.stringForKey(key).value_or("(none)") + " ";
        for (const auto& path : sync.flushed())
            seen += "flushed " + path.filename().string();
        return seen;
    });
    if (!outcome)
        GTEST_SKIP() << "no process may mount a filesystem of its own here";
    EXPECT_EQ(*outcome, "userId=alice userKey=(none) city=上海 flushed user-defaults.json");
}

// A sign-in on a full disk with a name much longer than the stored one is not saved; the
// sign-out that follows in the same session must not lose the stored name: the key it removes
// never reached the disk.
TEST_F(UserDefaultsTest, ASignOutAfterASignInThatCouldNotBeSavedKeepsTheStoredName) {
    const auto outcome = testsupport::onASmallDisk(dir, [this] {
        UserDefaults d(file);
        d.setString("userId", "a");
        testsupport::fillDisk(dir);
        // The sign-in, then the sign-out, as the application stores them.
        d.setString("userId", "a.much.longer.name@example.com");
        d.removeObjectForKey("userPwd");
        d.setString("userKey", "K1");
        d.removeObjectForKey("userKey");
        d.removeObjectForKey("userPwd");
        UserDefaults again(file);
        return "userId=" + again.stringForKey("userId").value_or("(none)") +
               " userKey=" + again.stringForKey("userKey").value_or("(none)");
    });
    if (!outcome)
        GTEST_SKIP() << "no process may mount a filesystem of its own here";
    EXPECT_EQ(*outcome, "userId=a userKey=(none)");
}

// A removal on a full disk: what the file held stays, less the removed key; values changed in
// memory since are written too when they fit over the old file.
TEST_F(UserDefaultsTest, ARemovalOnAFullDiskKeepsWhatTheDiskHeld) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    const std::string longName = "a.much.longer.name@example.com";
    struct Case {
        const char* what;
        Values saved;       // before the disk fills
        Values unsaved;     // set on the full disk
        std::string after;  // what a reload sees after "userKey" is removed
    };
    const Case cases[] = {
        {"on disk, what is held fits",
         {{"userId", "alice"}, {"userKey", "K1"}},
         {{"userId", "bob"}},
         "userId=bob userKey=(none)"},
        {"on disk, what is held does not fit",
         {{"userId", "a"}, {"userKey", "K1"}},
         {{"userId", longName}},
         "userId=a userKey=(none)"},
        {"on disk with an older value, what is held does not fit",
         {{"userId", "a"}, {"userKey", "K0"}},
         {{"userId", longName}, {"userKey", "K1"}},
         "userId=a userKey=(none)"},
        {"never on disk, what is held fits",
         {{"userId", "alice"}},
         {{"userKey", "K1"}},
         "userId=alice userKey=(none)"},
        {"never on disk, what is held does not fit",
         {{"userId", "a"}},
         {{"userId", longName}, {"userKey", "K1"}},
         "userId=a userKey=(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outcome = testsupport::onASmallDisk(dir, [&] {
            UserDefaults d(file);
            for (const auto& [key, value] : c.saved)
                d.setString(key, value);
            testsupport::fillDisk(dir);
            for (const auto& [key, value] : c.unsaved)
                d.setString(key, value);
            d.removeObjectForKey("userKey");
            std::string seen = d.stringForKey("userKey").value_or("(none)") + " | ";
            UserDefaults again(file);
            return seen + "userId=" + again.stringForKey("userId").value_or("(none)") +
                   " userKey=" + again.stringForKey("userKey").value_or("(none)");
        });
        if (!outcome)
            GTEST_SKIP() << "no process may mount a filesystem of its own here";
        EXPECT_EQ(*outcome, "(none) | " + c.after);
    }
}

// When not a byte can be written, not even over the old store, it goes: the key must not come
// back at the next start. A change that cannot be written keeps the old file.
TEST_F(UserDefaultsTest, ARemovalHoldsWhenNoByteCanBeWritten) {
    UserDefaults d(file);
    d.setString("userId", "alice");
    d.setString("userKey", "K1");
    LogCapture log;
    {
        testsupport::FullDisk full;
        d.setString("userId", "bob");
        d.removeObjectForKey("userKey");
    }
    EXPECT_EQ(d.stringForKey("userKey"), std::nullopt);
    EXPECT_EQ(UserDefaults(file).stringForKey("userKey"), std::nullopt);
    EXPECT_TRUE(log.contains("removal could not be written"));
    std::vector<fs::path> inFolder;
    for (const auto& entry : fs::directory_iterator(dir))
        inFolder.push_back(entry.path());
    EXPECT_TRUE(inFolder.empty());

    // What is still held is written again by the next save that succeeds.
    d.setString("city", "上海");
    UserDefaults again(file);
    EXPECT_EQ(again.stringForKey("userId"), "bob");
    EXPECT_EQ(again.stringForKey("userKey"), std::nullopt);
}

// Nothing new can be made in a folder that cannot be written; the store is rewritten in place.
TEST_F(UserDefaultsTest, ARemovalHoldsInAFolderThatCannotBeWritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    UserDefaults d(file);
    d.setString("userId", "alice");
    d.setString("userKey", "K1");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    d.removeObjectForKey("userKey");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(log.contains("store rewritten in place"));
    UserDefaults again(file);
    EXPECT_EQ(again.stringForKey("userKey"), std::nullopt);
    EXPECT_EQ(again.stringForKey("userId"), "alice");
}

// A change or a removal lasts through a power cut only with its folder's entry: the store's new
// name after the rename, its absence after a removal that had to delete it.
TEST_F(UserDefaultsTest, WhatIsWrittenIsFlushedWithItsFolder) {
    UserDefaults d(file);
    d.setString("userKey", "K1");
    {
        SyncCapture sync;
        d.setString("userId", "alice");
        ASSERT_EQ(sync.flushed().size(), 2u);
        EXPECT_EQ(sync.flushed()[0].parent_path(), dir);  // the new file, then its name
        EXPECT_EQ(sync.flushed()[1], dir);
    }
    SyncCapture sync;
    {
        testsupport::FullDisk full;
        d.removeObjectForKey("userKey");
    }
    EXPECT_FALSE(fs::exists(file));
    ASSERT_FALSE(sync.flushed().empty());
    EXPECT_EQ(sync.flushed().back(), dir);
}

TEST_F(UserDefaultsTest, AChangeThatCannotBeWrittenKeepsTheOldFile) {
    UserDefaults d(file);
    d.setString("userId", "alice");
    {
        testsupport::FullDisk full;
        d.setString("userId", "bob");
    }
    EXPECT_EQ(UserDefaults(file).stringForKey("userId"), "alice");
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    for (const char* bad : {"{not json", "[1,2]", ""}) {
        std::ofstream(file) << bad;
        LogCapture log;
        UserDefaults d(file);
        EXPECT_EQ(d.stringForKey("a"), std::nullopt) << bad;
        EXPECT_TRUE(fs::exists(fs::path(file.string() + ".corrupt"))) << bad;
        EXPECT_EQ(log.lines().size(), 1u) << bad;
        d.setString("a", "2");
        EXPECT_EQ(UserDefaults(file).stringForKey("a"), "2");
        fs::remove(fs::path(file.string() + ".corrupt"));
    }
}

// The copy kept for inspection cannot go where a folder already is: the log says so, rather
// than that it was moved.
TEST_F(UserDefaultsTest, AStoreThatCannotBeMovedAsideIsLoggedAsSuch) {
    std::ofstream(file) << "{not json";
    fs::create_directory(file.string() + ".corrupt");
    LogCapture log;
    UserDefaults d(file);
    EXPECT_EQ(d.stringForKey("a"), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("could not be moved aside to user-defaults.json.corrupt"));
    EXPECT_TRUE(log.contains("replaced at the next save"));
    EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt"));
}

TEST_F(UserDefaultsTest, SharedStoreFollowsItsDataFolder) {
    UserDefaults::resetStandard(dir);
    UserDefaults::standard().setString("k", "v");
    EXPECT_EQ(UserDefaults(file).stringForKey("k"), "v");
}

// The store holds the user key: other local users must not read it, whatever the umask.
TEST_F(UserDefaultsTest, FileAndTheFolderItMakesAreTheOwnersOnly) {
    const mode_t old = ::umask(0);
    fs::path folder = dir / "data";
    fs::path inside = folder / UserDefaults::kFileName;
    std::ofstream(inside.string() + ".tmp");  // a stale temporary file, made with open modes
    UserDefaults d(inside);
    d.setString("userKey", "K1");
    ::umask(old);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(folder), fs::perms::owner_all);
    EXPECT_EQ(mode(inside), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(UserDefaults(inside).stringForKey("userKey"), "K1");
}

// Bytes that are not UTF-8 cannot go into the JSON file: that value is left out and logged,
// the rest is written, and nothing is thrown at the caller.
TEST_F(UserDefaultsTest, AValueThatIsNotUtf8IsSkippedAndTheRestWritten) {
    UserDefaults d(file);
    LogCapture log;
    for (const char* bad : {"\xff", "ab\xc3", "\xed\xa0\x80", "\xc0\xaf"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_NO_THROW(d.setString("userId", bad));
        EXPECT_NO_THROW(d.setString("userKey", "K1"));
        UserDefaults again(file);
        EXPECT_EQ(again.stringForKey("userId"), std::nullopt);
        EXPECT_EQ(again.stringForKey("userKey"), "K1");
    }
    EXPECT_FALSE(log.lines().empty());
    d.setString("userId", "小明");
    EXPECT_EQ(UserDefaults(file).stringForKey("userId"), "小明");
}

}  // namespace
