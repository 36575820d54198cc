#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace gfx {

// Pixels (32-bit premultiplied ARGB, native endian, as Cairo stores them) and a size in points.
class Image {
public:
    static std::shared_ptr<Image> create(int pixelWidth, int pixelHeight, double scale = 1.0);
    // A named resource from resources/images/, with or without ".png"; none (and one log line)
    // when missing.
    static std::shared_ptr<Image> named(const std::string& name);

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    int stride() const { return pixelWidth_ * 4; }

private:
    Image(int w, int h, double scale);
    int pixelWidth_;
    int pixelHeight_;
    double scale_;
    std::string name_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace gfx
