#include "tests/support/FullDisk.h"

namespace testsupport {

FullDisk::FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The limit is otherwise signalled by killing the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
}

FullDisk::~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testsupport
