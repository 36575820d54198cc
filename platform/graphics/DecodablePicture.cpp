#include "platform/graphics/DecodablePicture.h"

#include <cstddef>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/graphics/JpegScans.h"
#include "platform/graphics/PictureCodec.h"

namespace gfx {

namespace {

std::uint32_t premultiplied(const unsigned char* rgba) {
    std::uint32_t a = rgba[3];
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(rgba[0]) << 16 | mul(rgba[1]) << 8 | mul(rgba[2]);
}

}  // namespace

std::optional<DecodablePicture> DecodablePicture::check(Bytes bytes) {
    if (!bytes)
        return std::nullopt;
    auto size = PictureCodec::info(*bytes);
    if (!size || size->width <= 0 || size->height <= 0)
        return std::nullopt;
    const int w = size->width, h = size->height;
    // A small file can declare a size that would take gigabytes once decoded.
    if (static_cast<long long>(w) * h > Image::kMaxDecodedPixels) {
        foundation::logLine("graphics: a picture of " + std::to_string(w) + " x " +
                            std::to_string(h) + " pixels is too large to decode");
        return std::nullopt;
    }
    // And a small one can hold thousands of scans, each walking every block of the picture.
    if (int scans = jpegScanCount(*bytes); scans > Image::kMaxJpegScans) {
        foundation::logLine("graphics: a picture of " + std::to_string(scans) +
                            " scans would take too long to decode");
        return std::nullopt;
    }
    return DecodablePicture(std::move(bytes), w, h);
}

std::size_t DecodablePicture::decodedBytes() const {
    return static_cast<std::size_t>(width_) * height_ * 4;
}

std::shared_ptr<Image> DecodablePicture::decode(double scale) const {
    PictureCodec::Size size;
    auto rgba = PictureCodec::decodeRgba(*bytes_, Image::kMaxDecoderBytes, size);
    // The header read at the check promised this size; the budgets counted it.
    if (!rgba || size.width != width_ || size.height != height_)
        return nullptr;
    auto image = Image::create(size.width, size.height, scale);
    std::uint32_t* pixels = image->data();
    const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = premultiplied(rgba.get() + i * 4);
    return image;
}

}  // namespace gfx
