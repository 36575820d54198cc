#pragma once

#include <filesystem>
#include <vector>

namespace foundation {

// Asks the disk to keep what was written to the open file `fd`, named `path`, through a power
// cut. False when it cannot say it did.
bool syncFile(int fd, const std::filesystem::path& path);

// The same for a folder's entries: a file renamed into it, made or removed there, is otherwise
// only in memory, and the old entry may come back after a power cut.
bool syncFolder(const std::filesystem::path& folder);

// Records the files and folders flushed while alive, in order (tests: a flush leaves no other
// trace); the earlier capture is restored afterwards.
class SyncCapture {
  public:
    SyncCapture();
    ~SyncCapture();
    SyncCapture(const SyncCapture&) = delete;
    SyncCapture& operator=(const SyncCapture&) = delete;

    const std::vector<std::filesystem::path>& flushed() const { return flushed_; }

  private:
    friend void recordSync(const std::filesystem::path& path);

    std::vector<std::filesystem::path> flushed_;
    SyncCapture* previous_;
};

}  // namespace foundation
