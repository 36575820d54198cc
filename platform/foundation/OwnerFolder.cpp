#include "platform/foundation/OwnerFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/foundation/Log.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

// Made with its mode at once: there is no moment in which another user could open it.
bool mkdirOwnerOnly(const fs::path& folder) {
    std::error_code ec;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(folder, ec));
}

// Another user may have made it first where anyone may make folders (the temporary folder the
// default data folder falls back to), to read or replace what goes into it.
bool ownedByUs(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid == ::geteuid())
        return true;
    logLine("the data folder " + folder.string() + " belongs to another user: not used");
    return false;
}

}  // namespace

bool makeOwnerOnlyFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty())
        return false;
    if (!fs::is_directory(folder, ec)) {
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), ec);
        if (!mkdirOwnerOnly(folder)) {
            logLine("cannot make the data folder " + folder.string());
            return false;
        }
    }
    return ownedByUs(folder);
}

bool makeOwnFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status))
        return true;
    if (fs::exists(status)) {
        logLine("removed a link or file planted at " + folder.string() + ", a folder of our own");
        fs::remove(folder, ec);
    }
    return mkdirOwnerOnly(folder) && fs::is_directory(fs::symlink_status(folder, ec));
}

}  // namespace foundation
