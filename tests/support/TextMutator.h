#pragma once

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

}  // namespace testsupport
