#include "platform/graphics/Image.h"

namespace gfx {

Image::Image(int w, int h, double scale)
    : pixelWidth_(w < 0 ? 0 : w),
      pixelHeight_(h < 0 ? 0 : h),
      scale_(scale > 0 ? scale : 1.0),
      pixels_(static_cast<std::size_t>(pixelWidth_) * pixelHeight_, 0u) {}

std::shared_ptr<Image> Image::create(int pixelWidth, int pixelHeight, double scale) {
    return std::shared_ptr<Image>(new Image(pixelWidth, pixelHeight, scale));
}

std::shared_ptr<Image> Image::named(const std::string&) { return nullptr; }

}  // namespace gfx
