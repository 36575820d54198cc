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

// Whether the Huffman tables of these JPEG bytes are fit for the packaged decoder, which trusts
// them: no table declares more than 256 codes (it would write past its own tables) nor 256 codes
// of up to 9 bits (it would not find the last one), and every table a scan codes with was
// defined before it (it would read one it never filled). Read from the markers alone, the way
// that decoder reads them; true when the bytes are not a JPEG.
bool jpegTablesFitDecoder(std::span<const std::uint8_t> bytes);

}  // namespace gfx
