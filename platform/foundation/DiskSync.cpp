/*
 * Wraps fsync for files and folders. Each flushed path is reported to the innermost live
 * SyncCapture; captures nest through previous_, so they must end in reverse order of creation.
 */
#include "platform/foundation/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace foundation {

namespace {
SyncCapture*& activeSyncCapture() {
    static SyncCapture* c = nullptr;
    return c;
}
}  // namespace

void recordSync(const std::filesystem::path& path) {
    if (SyncCapture* capture = activeSyncCapture())
        capture->flushed_.push_back(path);
}

bool syncFile(int fd, const std::filesystem::path& path) {
    recordSync(path);
    return ::fsync(fd) == 0;
}

bool syncFolder(const std::filesystem::path& folder) {
    // An empty path opens the current folder, but the recorded path stays empty.
    const std::filesystem::path name = folder.empty() ? "." : folder;
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The path is recorded before fsync runs, so failed syncs are recorded too.
    const bool ok = syncFile(fd, folder);
    ::close(fd);
    return ok;
}

SyncCapture::SyncCapture() : previous_(activeSyncCapture()) {
    activeSyncCapture() = this;
}

// Restores the enclosing capture, or none, so later flushes go back to it.
SyncCapture::~SyncCapture() {
    activeSyncCapture() = previous_;
}

}  // namespace foundation
