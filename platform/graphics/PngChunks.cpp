/*
 * Walks the chunks after the PNG signature by their length fields. It notes where each empty
 * image-data chunk starts, as long as the decoder would accept one there. It stops at the end
 * chunk, at the first image-data chunk it would not drop, or at a length that runs past the bytes.
 * When it noted any, it copies the bytes around them, dropping each 12-byte chunk whole.
 */
#include "platform/graphics/PngChunks.h"

#include <cstddef>
#include <cstring>

namespace gfx {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngChunkFrame = 12;  // length, type and check
constexpr std::uint8_t kPaletteColour = 3;  // the header's colour type

std::uint32_t readPng32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pngWithoutEmptyLeadingData(
    std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    if (n < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        return std::nullopt;
    std::vector<std::size_t> empties;  // where each empty one starts
    // The decoder refuses image data before the header, or before the palette of a picture that
    // has one: those stay, as they are.
    bool header = false, needsPalette = false;
    // At least one chunk frame must remain, so the header reads stay inside the bytes. at never
    // passes n, because each step is bounded by the length check below.
    for (std::size_t at = sizeof kPngSignature; n - at >= kPngChunkFrame;) {
        const std::uint32_t length = readPng32(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            header = true;
            // The colour type is the tenth byte of the header's data, which starts 8 bytes into
            // the chunk.
            needsPalette = n - at > 8 + 9 && bytes[at + 8 + 9] == kPaletteColour;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // A palette of at least 3 bytes meets the need; a shorter one leaves it unmet.
            needsPalette = needsPalette && length < 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length > 0 || !header || needsPalette)
                break;
            empties.push_back(at);
        }
        // Subtracting keeps this test from overflowing, and the loop condition makes n - at at
        // least 12.
        if (length > n - at - kPngChunkFrame)
            break;
        at += kPngChunkFrame + length;
    }
    if (empties.empty())
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(n - empties.size() * kPngChunkFrame);
    std::size_t from = 0;
    // Example: empties at 33 and 45 copy bytes 0 to 33, then nothing from 45 to 45, then
    // everything from 57 on.
    for (std::size_t empty : empties) {
        out.insert(out.end(), bytes.begin() + from, bytes.begin() + empty);
        from = empty + kPngChunkFrame;
    }
    out.insert(out.end(), bytes.begin() + from, bytes.end());
    return out;
}

}  // namespace gfx
