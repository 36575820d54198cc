#pragma once

#include <cstdint>
#include <span>

namespace gfx {

// The scans a decoder would walk in these JPEG bytes, read from their markers alone: every
// start-of-scan up to the end-of-image, past each scan's coded data (stuffed bytes and restart
// markers included). One pass over the bytes, nothing decoded; 0 when they are not a JPEG.
// Damaged structure is read on rather than given up on, so the count is never below what a
// decoder would walk.
int jpegScanCount(std::span<const std::uint8_t> bytes);

}  // namespace gfx
