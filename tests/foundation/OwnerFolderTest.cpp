/*
 * Checks makeOwnerOnlyFolder. It creates a missing folder, together with any missing parents, with
 * owner-only permissions. It leaves a folder this user already owns as it is, mode included. It
 * refuses a folder owned by another user and logs the reason.
 */
#include "platform/foundation/OwnerFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(OwnerFolder, MadeForItsOwnerOnlyAnExistingOneOfTheirsLeftAsItIs) {
    testsupport::TempFolder parent;
    const fs::path made = parent.path() / "a" / "data";
    EXPECT_TRUE(foundation::makeOwnerOnlyFolder(made));
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);

    const fs::path chosen = parent.path() / "chosen";
    fs::create_directory(chosen);
    // Group read and execute are set on purpose, to show that the mode of an existing folder is
    // not tightened.
    fs::permissions(chosen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(foundation::makeOwnerOnlyFolder(chosen));
    EXPECT_EQ(fs::status(chosen).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Where anyone may make folders another user may have made it first, to read or replace what
// goes into it.
TEST(OwnerFolder, AnotherUsersFolderIsRefused) {
    testsupport::TempFolder parent;
    const fs::path theirs = parent.path() / "dovrel";
    fs::create_directory(theirs);
    fs::permissions(theirs, fs::perms::all);
    // Handing the folder to another uid needs root, so without root the test is skipped rather
    // than failed.
    if (::lchown(theirs.c_str(), 65534, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    foundation::LogCapture log;
    EXPECT_FALSE(foundation::makeOwnerOnlyFolder(theirs));
    EXPECT_TRUE(log.contains(theirs.string() + " belongs to another user"))
        << testing::PrintToString(log.lines());
}

}  // namespace
