#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace gfx {

// Pixels (32-bit premultiplied ARGB, native endian, as Cairo stores them) and a size in points.
class Image {
  public:
    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // A named resource from resources/images/, with or without ".png"; none (and one log line)
    // when missing. "<name>@2x.png" is preferred and loads at scale 2. Loaded images are cached.
    static std::shared_ptr<Image> named(const std::string& name);
    // Forgets the cached named images (tests that swap the resources folder).
    static void clearNamedCache();
    // The folder named images are read from: $DOVREL_RESOURCES/images, else
    // $DOVREL_SOURCE_DIR/resources/images, else the source tree's resources/images.
    static std::string imagesFolder();

    // Pictures with more pixels than this are not decoded: a small file can declare a size
    // that would take gigabytes once decoded.
    static constexpr long long kMaxDecodedPixels = 4096LL * 4096;
    // JPEGs with more scans than this are not decoded: each scan walks every block of its
    // components, however little it carries, and the usual scripts have about ten.
    static constexpr int kMaxJpegScans = 100;
    // Pictures whose decoding needs more memory at once than this are not decoded: the
    // decoder's working buffers grow with depth, channels and interlacing, not with pixels alone.
    static constexpr std::size_t kMaxDecoderBytes = 192u << 20;

    // PNG or JPEG bytes; none when they are not a picture or are beyond the limits above (the
    // size and scans read before anything is decoded, the decoder's memory as it decodes).
    // DecodablePicture does the same in two steps, the second fit for another thread.
    static std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& bytes,
                                         double scale = 1.0);
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 1.0);
    std::vector<std::uint8_t> pngData() const;
    // Quality from 0 (smallest) to 1 (best). JPEG has no alpha: transparent pixels turn black.
    std::vector<std::uint8_t> jpegData(double quality) const;

    // This picture drawn stretched into a new bitmap of the size (points) at scale 1, filling it
    // from its top-left corner. Fractional sizes round up to whole pixels. None for an empty size.
    std::shared_ptr<Image> redrawn(Size size) const;
    // Redrawn at the largest size with the same proportions that fits the box (enlarging small
    // pictures until they touch it).
    std::shared_ptr<Image> scaledToFit(Size box) const;

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Never the same for two pictures of one process: canvases keep pictures they drew by it.
    std::uint64_t id() const { return id_; }

    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    int stride() const { return pixelWidth_ * 4; }
    // The colour of one pixel, not premultiplied; clear outside the picture.
    Color pixelAt(int x, int y) const;

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

  private:
    Image(int w, int h, double scale);
    std::uint64_t id_;
    int pixelWidth_;
    int pixelHeight_;
    double scale_;
    std::string name_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace gfx
