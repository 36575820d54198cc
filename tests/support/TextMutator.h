#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// Mutates texts for the parsers' random tests: bytes flipped, pieces cut, the end cut off, a piece
// of the text repeated, or one of the format's own pieces spliced in. A fixed seed gives the
// same texts on every run.
class TextMutator {
  public:
    struct Shape {
        int maxSteps = 4;            // mutations applied to one text, at least one
        std::size_t maxRepeat = 64;  // longest piece of the text repeated
    };

    TextMutator(std::uint32_t seed, std::vector<std::string> pieces, Shape shape);

    std::string mutate(std::string text);

  private:
    std::mt19937 rng_;
    std::vector<std::string> pieces_;
    Shape shape_;
};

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
