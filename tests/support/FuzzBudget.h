#pragma once

#include <chrono>
#include <cstddef>

namespace testsupport {

// How long a random test runs: a fixed number of texts, or DOVREL_FUZZ_SECONDS of them when
// set (for a real search, under ASan).
class FuzzBudget {
  public:
    explicit FuzzBudget(std::size_t runs);
    bool more(std::size_t done) const;

  private:
    std::size_t runs_;
    double seconds_ = 0;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace testsupport
