#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace gfx {

// The PNG and JPEG decoder (stb's, built here for these two formats only: no other is read).
// Every buffer a decoding asks for is counted on its thread; one that would take it past its
// ceiling is refused, and the decoding fails as it does on damaged data. So the bound is what
// the decoder really holds at once, whatever the depth, channels, interlacing or scans.
// What that decoder would mishandle is kept from it: a JPEG whose Huffman tables it would
// overrun, misread or read unfilled is refused (jpegTablesFitDecoder), and a PNG's empty
// image-data chunks before its data are left out (pngWithoutEmptyLeadingData).
class PictureCodec {
  public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct FreeRgba {
        void operator()(unsigned char* rgba) const;
    };
    using Rgba = std::unique_ptr<unsigned char[], FreeRgba>;

    // The size the header declares; none when the bytes are neither a PNG nor a JPEG.
    static std::optional<Size> info(std::span<const std::uint8_t> bytes);
    // Straight 8-bit RGBA, top row first, and its size; none when the data is damaged or the
    // decoding would hold more than `ceiling` bytes at once.
    static Rgba decodeRgba(std::span<const std::uint8_t> bytes, std::size_t ceiling, Size& size);
    // The most the last decoding on this thread held at once.
    static std::size_t lastPeak();
};

}  // namespace gfx
