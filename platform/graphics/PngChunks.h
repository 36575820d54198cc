#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gfx {

// These PNG bytes without the empty image-data chunks that come before the first one holding
// data, or none when there are none (nearly always). The packaged decoder copies such a chunk's
// nothing into a buffer it has not made yet, a null pointer; what the picture's data is (all its
// image-data chunks joined) does not change. Read from the chunk headers alone.
std::optional<std::vector<std::uint8_t>> pngWithoutEmptyLeadingData(
    std::span<const std::uint8_t> bytes);

}  // namespace gfx
