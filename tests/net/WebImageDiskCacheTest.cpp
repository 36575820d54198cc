#include "platform/net/WebImageDiskCache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebImageCache.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using net::WebImageCache;
using net::WebImageDiskCache;

// Named, not anonymous: the tests are compiled in batches.
namespace webimagediskcachetest {

const std::vector<std::uint8_t> kBytes(1000, 0x5a);

std::string urlOf(const std::string& name) {
    return "http://127.0.0.1:1/img/" + name + ".png";
}

// What one picture of kBytes takes on disk: its URL line and its bytes.
std::uintmax_t sizeOnDisk(const std::string& name) {
    return urlOf(name).size() + 1 + kBytes.size();
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets a file's times as if it was fetched and last used that long ago.
void ageFile(const fs::path& file, std::chrono::seconds fetched, std::chrono::seconds used) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    auto at = [&](std::chrono::seconds ago) {
        auto s = std::chrono::duration_cast<std::chrono::seconds>(now - ago).count();
        return timespec{static_cast<time_t>(s), 0};
    };
    const timespec times[2] = {at(used), at(fetched)};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

class WebImageDiskCacheTest : public ::testing::Test {
  protected:
    testsupport::TempFolder folder, elsewhere;
};

// A process killed while writing a picture leaves its temporary file; a link or a folder in the
// cache's folder is none of its own. The next start removes them, and never what a link names.
TEST_F(WebImageDiskCacheTest, WhatAKilledWriteLeftAndStrangersGoAtStart) {
    {
        WebImageCache cache(folder.path());
        cache.storeOnDisk(urlOf("kept"), kBytes);
    }
    const fs::path victim = elsewhere.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path killed = folder.path() / "0123456789abcdef.img.tmp-Ab12Cd";
    std::ofstream(killed) << "half a picture";
    ageFile(killed, std::chrono::seconds(61), std::chrono::seconds(61));
    fs::create_symlink(victim, folder.path() / "fedcba9876543210.img");
    fs::create_directory(folder.path() / "planted");
    std::ofstream(folder.path() / "planted" / "inside") << "x";

    WebImageCache cache(folder.path());
    EXPECT_EQ(cache.bytesFromDisk(urlOf("kept")), kBytes);
    EXPECT_EQ(filesIn(folder.path()),
              std::vector<std::string>{cache.diskPath(urlOf("kept")).filename().string()});
    EXPECT_EQ(textOf(victim), "keep me");
}

// A fresh temporary file is the write in progress of another process on the same data folder:
// the trim leaves it, so that its rename works.
TEST_F(WebImageDiskCacheTest, APictureBeingWrittenByAnotherProcessStays) {
    const fs::path inProgress = folder.path() / "0123456789abcdef.img.tmp-Ab12Cd";
    std::ofstream(inProgress) << "half a picture";
    WebImageCache cache(folder.path());
    cache.storeOnDisk(urlOf("a"), kBytes);
    EXPECT_TRUE(fs::exists(inProgress));
    EXPECT_EQ(cache.bytesFromDisk(urlOf("a")), kBytes);
}

// A large file of any name, planted or left by an older version, does not stay for good.
TEST_F(WebImageDiskCacheTest, APlantedLargeFileGoesAtStart) {
    const fs::path big = folder.path() / "planted.img";
    std::ofstream(big).close();
    fs::resize_file(big, 300u << 20);  // sparse: takes no room
    WebImageCache cache(folder.path());
    cache.storeOnDisk(urlOf("a"), kBytes);
    EXPECT_FALSE(fs::exists(big));
    EXPECT_EQ(cache.bytesFromDisk(urlOf("a")), kBytes);
}

TEST_F(WebImageDiskCacheTest, TheByteLimitEvictsTheLeastRecentlyUsedInThisRunAndTheNext) {
    {
        WebImageDiskCache disk(folder.path());
        disk.setByteLimit(3 * sizeOnDisk("a"));
        for (const char* name : {"a", "b", "c"})
            disk.store(urlOf(name), kBytes);
        EXPECT_EQ(disk.bytes(urlOf("a")), kBytes);  // a is used: b is now the oldest
        disk.store(urlOf("d"), kBytes);
        EXPECT_EQ(disk.bytes(urlOf("b")), std::nullopt);
        EXPECT_FALSE(fs::exists(disk.pathFor(urlOf("b"))));
        EXPECT_EQ(disk.bytesUsed(), 3 * sizeOnDisk("a"));
        EXPECT_EQ(filesIn(folder.path()).size(), 3u);
    }
    // The order of use survives the process: with room for two, c goes, the least recently used.
    WebImageDiskCache disk(folder.path());
    disk.setByteLimit(2 * sizeOnDisk("a"));
    disk.trim();
    EXPECT_EQ(disk.bytes(urlOf("c")), std::nullopt);
    EXPECT_EQ(disk.bytes(urlOf("a")), kBytes);
    EXPECT_EQ(disk.bytes(urlOf("d")), kBytes);
    EXPECT_EQ(filesIn(folder.path()).size(), 2u);
}

// The age counts from the fetch, not the last use: a picture shown every day is still fetched
// again now and then.
TEST_F(WebImageDiskCacheTest, PicturesPastTheAgeLimitAreMisses) {
    {
        WebImageCache disk(folder.path());
        for (const char* name : {"old", "young", "oldButUsed"})
            disk.storeOnDisk(urlOf(name), kBytes);
        ageFile(disk.diskPath(urlOf("old")), std::chrono::hours(24 * 8),
                std::chrono::hours(24 * 8));
        ageFile(disk.diskPath(urlOf("young")), std::chrono::hours(24 * 6),
                std::chrono::hours(24 * 6));
        ageFile(disk.diskPath(urlOf("oldButUsed")), std::chrono::hours(24 * 8),
                std::chrono::hours(1));
    }
    WebImageCache disk(folder.path());
    EXPECT_EQ(disk.bytesFromDisk(urlOf("old")), std::nullopt);
    EXPECT_EQ(disk.bytesFromDisk(urlOf("oldButUsed")), std::nullopt);
    EXPECT_EQ(disk.bytesFromDisk(urlOf("young")), kBytes);
    EXPECT_EQ(filesIn(folder.path()).size(), 1u);

    // And within a run.
    disk.disk().setMaxAge(std::chrono::seconds(0));
    EXPECT_EQ(disk.bytesFromDisk(urlOf("young")), std::nullopt);
    EXPECT_TRUE(filesIn(folder.path()).empty());
}

class DataFolderCacheTest : public WebImageDiskCacheTest {
  protected:
    void SetUp() override {
        data = folder.path() / "data";
        foundation::UserDefaults::resetStandard(data);
    }
    void TearDown() override { foundation::UserDefaults::resetStandard(folder.path()); }
    fs::path data;
};

// The data folder holds the user's key: it is the owner's only whoever makes it first.
TEST_F(DataFolderCacheTest, FoldersTheCacheMakesFirstAreTheOwnersOnly) {
    const mode_t old = ::umask(022);
    WebImageCache cache;
    cache.storeOnDisk(urlOf("a"), kBytes);
    ::umask(old);
    for (const fs::path& made : {data, data / "cache", data / "cache" / "images"})
        EXPECT_EQ(modeOf(made), fs::perms::owner_all) << made;
    EXPECT_EQ(cache.bytesFromDisk(urlOf("a")), kBytes);
}

// A link planted at the cache's folder would have pictures written, and trimmed, outside the
// data folder: it is replaced by a folder of the cache's own.
TEST_F(DataFolderCacheTest, ALinkPlantedAtTheCacheFolderIsNotFollowed) {
    fs::create_directories(data);
    std::ofstream(elsewhere.path() / "victim.txt") << "keep me";
    for (const fs::path& planted : {data / "cache", data / "cache" / "images"}) {
        SCOPED_TRACE(planted);
        fs::remove_all(data / "cache");
        fs::create_directories(planted.parent_path());
        fs::create_directory_symlink(elsewhere.path(), planted);

        WebImageCache cache;
        cache.storeOnDisk(urlOf("a"), kBytes);
        EXPECT_EQ(filesIn(elsewhere.path()), std::vector<std::string>{"victim.txt"});
        EXPECT_FALSE(fs::is_symlink(planted));
        EXPECT_TRUE(fs::exists(cache.diskPath(urlOf("a"))));
    }
}

}  // namespace webimagediskcachetest
