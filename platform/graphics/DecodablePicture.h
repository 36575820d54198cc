#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"

namespace gfx {

// PNG or JPEG bytes that passed the checks made before decoding: a size read from the header
// within Image::kMaxDecodedPixels and, for a JPEG, no more than Image::kMaxJpegScans scans.
// The checks are quick and log what they refuse; decode() is the long work, within
// Image::kMaxDecoderBytes, and touches nothing shared (not even the log), so it may run on
// another thread.
class DecodablePicture {
  public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // None when the bytes are not a picture, or (with one log line) when they are beyond the
    // limits above.
    static std::optional<DecodablePicture> check(Bytes bytes);

    const Bytes& bytes() const { return bytes_; }
    // The size the header declares, and the bytes its pixels take once decoded.
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t decodedBytes() const;
    // The pixels, of the size declared; none when the data turns out to be damaged or its
    // decoding needs more memory than allowed.
    std::shared_ptr<Image> decode(double scale = 1.0) const;

  private:
    DecodablePicture(Bytes bytes, int width, int height)
        : bytes_(std::move(bytes)), width_(width), height_(height) {}
    Bytes bytes_;
    int width_;
    int height_;
};

}  // namespace gfx
