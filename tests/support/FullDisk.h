#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While alive, writing a byte to any file of this process fails (EFBIG), as on a full disk;
// removing and renaming files still work, as they do there.
class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace testsupport
