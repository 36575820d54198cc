#include "platform/graphics/DecodablePicture.h"

#include <stb_image.h>

#include <climits>
#include <cstddef>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/graphics/JpegScans.h"

namespace gfx {

namespace {

std::uint32_t premultiplied(const unsigned char* rgba) {
    std::uint32_t a = rgba[3];
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(rgba[0]) << 16 | mul(rgba[1]) << 8 | mul(rgba[2]);
}

}  // namespace

std::optional<DecodablePicture> DecodablePicture::check(Bytes bytes) {
    if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels) ||
        w <= 0 || h <= 0)
        return std::nullopt;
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
    return DecodablePicture(std::move(bytes));
}

std::shared_ptr<Image> DecodablePicture::decode(double scale) const {
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes_->data(), static_cast<int>(bytes_->size()),
                                                &w, &h, &channels, 4);
    if (!rgba)
        return nullptr;
    auto image = Image::create(w, h, scale);
    std::uint32_t* pixels = image->data();
    const std::size_t count = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = premultiplied(rgba + i * 4);
    stbi_image_free(rgba);
    return image;
}

}  // namespace gfx
