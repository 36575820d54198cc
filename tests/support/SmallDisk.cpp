/*
 * Gives a test a real, tiny filesystem to run out of space on without touching the host's mounts.
 * A forked child takes a private mount table, mounts a 64 KiB tmpfs over the folder, runs the body
 * and writes its string into a pipe; the parent reads that string to end of file, then reaps the
 * child and turns its exit status into the result. Exit status kNoSmallDisk marks that no mount
 * could be made, so the caller can skip. fillDisk then uses up the room of such a filesystem.
 */
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

namespace {

// Exit status reserved for "no mount could be made", kept apart from 0 (sent) and 1 (pipe write
// failed).
constexpr int kNoSmallDisk = 77;

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // Zero or an error ends the loop as a failure; a short write only advances done, so a
        // 10-byte text written as 6 then 4 bytes succeeds.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, text);
    ::close(fd);
    return ok;
}

// A mount table of this process's own: as the superuser, or as the superuser of a user
// namespace of its own.
bool ownMountTable() {
    // Succeeds only with the privilege; otherwise a new user namespace is tried, in which this
    // process is superuser.
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
    // Each map gives one id, the same inside as outside; setgroups is denied before gid_map is
    // written, as an unprivileged process must.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeFile("/proc/self/setgroups", "deny") &&
           writeFile("/proc/self/uid_map", uid + " " + uid + " 1") &&
           writeFile("/proc/self/gid_map", gid + " " + gid + " 1");
}

}  // namespace

std::optional<std::string> onASmallDisk(const std::filesystem::path& folder,
                                        const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        // Private first, so that the mount never shows outside this process.
        if (!ownMountTable() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            ::_exit(kNoSmallDisk);
        const bool sent = writeAll(channel[1], body());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char chunk[4096];
    // Reads until every write end is closed; the parent closed its own copy above, so end of file
    // arrives when the child exits.
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the generic failure, so a missing privilege becomes a skip rather than an
    // error message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSmallDisk)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process ended with status " + std::to_string(status);
    return result;
}

void fillDisk(const std::filesystem::path& folder) {
    const std::filesystem::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'f');
    // Loops until write returns 0 or fails, i.e. the filesystem has no room left; the file is kept
    // so the room stays taken.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

}  // namespace testsupport
