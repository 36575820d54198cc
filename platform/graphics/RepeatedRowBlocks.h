#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Deflate blocks for PNG rows that repeat the row above. Under the Up filter such a row is its
// filter byte and zeros, whatever the picture, so its compressed form is made once per row
// length and copied into every picture: a screen's many plain rows then cost no compression.
// Each block stands alone (it refers to nothing before it) and ends on a byte boundary, not
// final, so it may be spliced between any two flushed parts of one deflate stream.
class RepeatedRowBlocks {
  public:
    struct Block {
        std::vector<std::uint8_t> deflated;
        std::uint32_t adler = 1;  // Adler-32 of the rows it holds, on its own
        std::size_t rawLength = 0;
    };

    // The blocks that together hold `rows` repeated rows of `rowBytes` bytes (filter byte
    // included), in order; empty when zlib fails. Valid until the next call.
    const std::vector<const Block*>& blocksFor(std::size_t rowBytes, long rows);

  private:
    const Block* block(int log2Rows);

    std::size_t rowBytes_ = 0;
    // Blocks hold 1, 2, 4, ... rows up to 1 << largestLog2_; a longer run repeats the largest.
    int largestLog2_ = 0;
    std::vector<Block> blocks_;  // by log2 of their rows; empty until first needed
    std::vector<const Block*> run_;
};

}  // namespace gfx
