#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"

namespace gfx {

// PNG or JPEG bytes that passed the checks made before decoding: a size read from the header
// within Image::kMaxDecodedPixels and, for a JPEG, no more than Image::kMaxJpegScans scans.
// The checks are quick and log what they refuse; decode() is the long work and touches nothing
// shared (not even the log), so it may run on another thread.
class DecodablePicture {
  public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // None when the bytes are not a picture, or (with one log line) when they are beyond the
    // limits above.
    static std::optional<DecodablePicture> check(Bytes bytes);

    const Bytes& bytes() const { return bytes_; }
    // The pixels; none when the data turns out to be damaged.
    std::shared_ptr<Image> decode(double scale = 1.0) const;

  private:
    explicit DecodablePicture(Bytes bytes) : bytes_(std::move(bytes)) {}
    Bytes bytes_;
};

}  // namespace gfx
