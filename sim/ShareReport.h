#pragma once

#include <cstddef>
#include <ostream>

namespace sim {

// What the application handed to WeChat or QQ to share, printed once per share: the target and
// scene, the title, description and address, and whether a thumbnail went with it. The user
// cannot see the other application, so this line is the only sight of it.
class ShareReport {
  public:
    // Prints the shares made since the last call.
    void print(std::ostream& out);

  private:
    std::size_t wechatReported_ = 0;
    std::size_t qqReported_ = 0;
};

}  // namespace sim
