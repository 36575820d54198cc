/*
 * Checks the pay notice key and its signatures. payNoticeKey reads a key of 64 hex digits from a
 * file. When the file is missing, it makes a random key that only its owner can access. When the
 * file or its folder could be read or replaced by other users, it returns none, logs the path with
 * a reason and leaves the file untouched. payNoticeKeyFile takes the key's path from a setting or
 * else from the data folder. payNoticeSign and payQuerySign give hex HMAC signatures, which are
 * compared with paySignaturesMatch.
 */
#include "platform/foundation/PayNotice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Only the first line is read, since that line holds the key the tests compare against.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(PayNoticeKey, MadeOnFirstNeedForItsOwnerOnlyThenKept) {
    testsupport::TempFolder folder;
    const fs::path file = folder.path() / "providers" / "pay-notice.key";
    // The providers folder does not exist yet, so this call has to make the folder as well as the
    // key.
    const auto key = foundation::payNoticeKey(file);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64u);
    EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos) << *key;
    EXPECT_EQ(contents(file), *key);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the owner read and write bits are set on the new key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A second call reads the kept file instead of making a new key.
    EXPECT_EQ(foundation::payNoticeKey(file), key);
    // Exactly one entry in the folder shows that no other file is left over from making the key.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
        << "nothing left beside it";

    testsupport::TempFolder other;
    // A key made for a different file differs from this one, so the key is not derived from a
    // fixed value.
    EXPECT_NE(foundation::payNoticeKey(other.path() / "pay-notice.key"), key) << "random";
}

// Processes starting together (the server and the simulator) end with one key, also the one
// whose new key came second to the name.
TEST(PayNoticeKey, MakersRacingAgreeOnOne) {
    // Twenty rounds of eight threads each make a mishandled race likely to show up at least once.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        testsupport::TempFolder folder;
        const fs::path file = folder.path() / "pay-notice.key";
        std::vector<std::optional<std::string>> keys(8);
        // The latch holds every thread until all eight have arrived, so their calls start as close
        // together as possible.
        std::latch start(static_cast<std::ptrdiff_t>(keys.size()));
        std::vector<std::thread> makers;
        for (auto& key : keys)
            makers.emplace_back([&key, &file, &start] {
                start.arrive_and_wait();
                key = foundation::payNoticeKey(file);
            });
        for (auto& t : makers)
            t.join();
        ASSERT_TRUE(keys[0]);
        for (const auto& key : keys)
            EXPECT_EQ(key, keys[0]);
        // The file holds the same key that every thread returned, so no thread got a key that was
        // later replaced on disk.
        EXPECT_EQ(contents(file), *keys[0]);
    }
}

TEST(PayNoticeKey, NoneWhenItCanBeNeitherReadNorMade) {
    testsupport::TempFolder folder;
    std::ofstream(folder.path() / "a-file") << "x";
    // This key's folder would have to be inside a regular file, so the key can be neither read nor
    // made.
    EXPECT_FALSE(foundation::payNoticeKey(folder.path() / "a-file" / "pay-notice.key"));
    const fs::path empty = folder.path() / "empty.key";
    // An empty key file with an owner-only mode exists, so payNoticeKey reads it, returns none,
    // and must not overwrite it.
    std::ofstream(empty).flush();
    fs::permissions(empty, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(foundation::payNoticeKey(empty));
    EXPECT_EQ(fs::file_size(empty), 0u) << "never replaced";
}

// Another user's uid for files a test hands over; only root can.
constexpr uid_t kOtherUser = 65534;

// lchown changes the path itself without following a link. It fails unless the test runs as root,
// and callers then skip the case.
bool giveToAnotherUser(const fs::path& path) {
    return ::lchown(path.c_str(), kOtherUser, static_cast<gid_t>(-1)) == 0;
}

// As a private key is held: a key another user may have written or may read signs nothing, and
// is left where it is.
TEST(PayNoticeKey, OnlyARegularFileOfItsOwnerAloneIsRead) {
    const std::string planted(64, 'a');
    // Writes the planted key and a newline, then sets the mode; it always returns true so it can
    // be chained with giveToAnotherUser.
    const auto keyFile = [&](const fs::path& file, fs::perms mode) {
        std::ofstream(file) << planted << "\n";
        fs::permissions(file, mode);
        return true;
    };
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    struct Case {
        const char* name;
        std::function<bool(const fs::path& file)> make;  // false: cannot be set up here
        const char* reason;
    };
    // Each case plants something payNoticeKey must refuse, together with the reason its log line
    // must give after the path.
    const std::vector<Case> cases = {
        {"readable by its group",
         [&](const fs::path& f) { return keyFile(f, ownerOnly | fs::perms::group_read); },
         "is open to other users"},
        {"readable by anyone",
         [&](const fs::path& f) { return keyFile(f, ownerOnly | fs::perms::others_read); },
         "is open to other users"},
        {"writable by its group",
         [&](const fs::path& f) { return keyFile(f, ownerOnly | fs::perms::group_write); },
         "is open to other users"},
        {"a link to a key",
         [&](const fs::path& f) {
             // The link is made before its target exists; the target then gets a valid owner-only
             // key, so only the link itself is at fault.
             fs::create_symlink(f.parent_path() / "elsewhere.key", f);
             return keyFile(f.parent_path() / "elsewhere.key", ownerOnly);
         },
         "is a symbolic link"},
        {"a folder", [](const fs::path& f) { return fs::create_directory(f); },
         "is not a regular file"},
        {"a FIFO", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0600) == 0; },
         "is not a regular file"},
        {"another user's",
         [&](const fs::path& f) { return keyFile(f, ownerOnly) && giveToAnotherUser(f); },
         "belongs to another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const fs::path file = folder.path() / "pay-notice.key";
        // Only the case that hands the file to another user can fail to set up, and only when not
        // running as root.
        if (!c.make(file)) {
            std::cout << "skipped " << c.name << ": only root can hand a file to another user\n";
            continue;
        }
        // The entry count and the inode are taken before the call, to prove afterwards that the
        // file was not replaced and that no file was added beside it.
        const auto beside = std::distance(fs::directory_iterator(folder.path()), {});
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        foundation::LogCapture log;
        EXPECT_FALSE(foundation::payNoticeKey(file));
        EXPECT_TRUE(log.contains(file.string() + " " + c.reason))
            << testing::PrintToString(log.lines());
        // A log line may name the path and the reason, but never the planted contents.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find(planted), std::string::npos) << "the key is never logged";
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it is";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), beside)
            << "nothing made beside it";
    }
}

// Whoever may write to the folder could swap the key for theirs.
TEST(PayNoticeKey, NoneMadeInAFolderOthersOwnOrMayWrite) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool givenAway;
        const char* reason;
    };
    // The given-away case keeps owner_all alone, so ownership is the only thing wrong with it.
    const fs::perms owner = fs::perms::owner_all;
    // The sticky-bit case shows that a folder everyone may write to is refused even with the
    // sticky bit set.
    const std::vector<Case> cases = {
        {"writable by its group", owner | fs::perms::group_all, false,
         "may be written by other users"},
        {"writable by anyone", owner | fs::perms::others_all, false,
         "may be written by other users"},
        {"the temporary folder's kind", fs::perms::all | fs::perms::sticky_bit, false,
         "may be written by other users"},
        {"another user's", owner, true, "belongs to another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder parent;
        const fs::path folder = parent.path() / "providers";
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
        // Changing the owner needs root; without it the case is skipped rather than failed.
        if (c.givenAway && !giveToAnotherUser(folder)) {
            std::cout << "skipped " << c.name << ": only root can hand a folder to another user\n";
            continue;
        }
        foundation::LogCapture log;
        EXPECT_FALSE(foundation::payNoticeKey(folder / "pay-notice.key"));
        EXPECT_TRUE(log.contains(folder.string() + " " + c.reason))
            << testing::PrintToString(log.lines());
        // The refusal comes before any file is made in the folder.
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing made in it";
    }
}

// Without a home the data folder has a fixed name in the temporary folder, where another user
// may have made it first and put their key in it.
TEST(PayNoticeKey, DataFolderAnotherUserMadeInTheTemporaryFolderIsNotUsed) {
    testsupport::TempFolder temporary;
    // TMPDIR points at a fresh folder, and HOME and the data-folder variable are cleared, so the
    // data folder falls back to its fixed name inside the temporary folder.
    testsupport::ScopedVariable tmpdir("TMPDIR", temporary.path().string());
    testsupport::ScopedVariable home("HOME", std::nullopt);
    testsupport::ScopedVariable data("DOVREL_DATA_DIR", std::nullopt);
    // Settings are reset so that no earlier key-file setting overrides the path chosen from the
    // environment.
    foundation::Settings::reset();
    const fs::path file = foundation::payNoticeKeyFile();
    // The key file sits directly in the data folder, and the data folder sits directly in the
    // temporary folder.
    ASSERT_EQ(file.parent_path().parent_path(), temporary.path());

    {
        SCOPED_TRACE("made by this user");
        const auto key = foundation::payNoticeKey(file);
        ASSERT_TRUE(key);
        EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
        // The folder this user made is removed, so the same path is free to be planted next.
        fs::remove_all(file.parent_path());
    }

    // Another user's folder open to all, with their key in it. Without root only the folder's
    // mode can be planted.
    const fs::path planted = file.parent_path();
    fs::create_directory(planted);
    fs::permissions(planted, fs::perms::all);
    // Without root the planted folder stays this user's but open to all, so it is refused for its
    // mode instead of for its owner.
    const bool asRoot = giveToAnotherUser(planted);
    if (asRoot) {
        // As root the planted key is a valid owner-only file, so its owner is the only reason left
        // to refuse it.
        std::ofstream(file) << std::string(64, 'a') << "\n";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(giveToAnotherUser(file));
        foundation::LogCapture log;
        EXPECT_FALSE(foundation::payNoticeKey(file));
        EXPECT_TRUE(log.contains(file.string() + " belongs to another user"))
            << testing::PrintToString(log.lines());
        // With the planted key removed, the call below shows that no key is made in the planted
        // folder either.
        fs::remove(file);
    }
    foundation::LogCapture log;
    EXPECT_FALSE(foundation::payNoticeKey(file)) << "none made in it either";
    EXPECT_TRUE(fs::is_empty(planted));
    // The expected reason depends on what could be planted: the owner when running as root,
    // otherwise the open mode.
    EXPECT_TRUE(log.contains(planted.string() + (asRoot ? " belongs to another user"
                                                        : " may be written by other users")))
        << testing::PrintToString(log.lines());
}

TEST(PayNoticeKey, FileFromTheSettingsElseTheDataFolder) {
    testsupport::TempFolder folder;
    testsupport::ScopedVariable data("DOVREL_DATA_DIR", folder.path().string());
    foundation::Settings::reset();
    // With no setting, the file is pay-notice.key directly in the folder named by the environment
    // variable.
    EXPECT_EQ(foundation::payNoticeKeyFile(), folder.path() / "pay-notice.key");
    // Once the setting is present it takes precedence over the data folder, and its path is used
    // as given.
    foundation::Settings::shared().set(foundation::kSettingPayNoticeKeyFile, "/keys/providers.key");
    EXPECT_EQ(foundation::payNoticeKeyFile(), fs::path("/keys/providers.key"));
    foundation::Settings::reset();
}

// Each of the key, the provider, the reference and the amount changes the signature.
TEST(PayNoticeSign, CoversTheProviderTheReferenceAndTheAmount) {
    const std::string base = foundation::payNoticeSign("k", "wechat", "wx1", 7980);
    // A signature is 64 characters, and the same inputs always give the same signature.
    EXPECT_EQ(base.size(), 64u);
    EXPECT_EQ(foundation::payNoticeSign("k", "wechat", "wx1", 7980), base);
    // The set holds seven values only if every case signs differently. This includes each change
    // of key, provider, reference or amount, and a query signature in place of a notice signature.
    // It also includes "wx1" with 7980 against "wx17" with 980, where a change in the boundary
    // between the parts must still change the signature.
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

    // Strings of different lengths never match, and two empty strings do not match either, so an
    // empty signature is never accepted.
    EXPECT_TRUE(foundation::paySignaturesMatch(base, base));
    EXPECT_FALSE(foundation::paySignaturesMatch(base, base.substr(1)));
    EXPECT_FALSE(foundation::paySignaturesMatch(base, ""));
    EXPECT_FALSE(foundation::paySignaturesMatch("", ""));
}

}  // namespace
