/*
 * Creates, decodes, encodes and resamples premultiplied ARGB pictures. Decoding goes through
 * DecodablePicture, which applies the limits. PNG output is unpremultiplied into straight RGBA for
 * stb_image_write, while JPEG output keeps the premultiplied colour and drops alpha. Resampling
 * paints through Cairo surfaces laid over the two pictures' own buffers.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graphics/DecodablePicture.h"

namespace gfx {

namespace {

// Straight RGBA bytes, as the encoders take them.
std::vector<unsigned char> straightRgba(const Image& image) {
    std::size_t count = static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight();
    std::vector<unsigned char> out(count * 4);
    const std::uint32_t* px = image.data();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = px[i];
        std::uint32_t a = p >> 24;
        // Undoes premultiplication with rounding: colour 64 at alpha 128 gives (64*255+64)/128 =
        // 128. The cap at 255 absorbs rounding, and alpha 0 gives black.
        auto un = [a](std::uint32_t c) -> unsigned char {
            return a == 0 ? 0
                          : static_cast<unsigned char>(
                                std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
        };
        out[i * 4] = un((p >> 16) & 0xFF);
        out[i * 4 + 1] = un((p >> 8) & 0xFF);
        out[i * 4 + 2] = un(p & 0xFF);
        out[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    return out;
}

// Output callback for stb_image_write: the context is the vector each chunk is appended to.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::uint64_t nextImageId() {
    // Relaxed order is enough, since only distinct values are needed; they start at 1.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

int wholePixels(double points) {
    // Rounds up to whole pixels with a small tolerance, so 10.0000001 from floating error stays 10
    // while 10.2 becomes 11.
    return static_cast<int>(std::ceil(points - 1e-6));
}

}  // namespace

// Negative sizes become 0 and a non-positive scale becomes 1. pixels_ is declared after the sizes,
// so it is sized from the clamped values; it starts all zero, which is fully transparent.
Image::Image(int w, int h, double scale)
    : id_(nextImageId()),
      pixelWidth_(w < 0 ? 0 : w),
      pixelHeight_(h < 0 ? 0 : h),
      scale_(scale > 0 ? scale : 1.0),
      pixels_(static_cast<std::size_t>(pixelWidth_) * pixelHeight_, 0u) {}

std::shared_ptr<Image> Image::create(int pixelWidth, int pixelHeight, double scale) {
    // Plain new, as make_shared cannot reach the private constructor.
    return std::shared_ptr<Image>(new Image(pixelWidth, pixelHeight, scale));
}

std::shared_ptr<Image> Image::decode(const std::vector<std::uint8_t>& bytes, double scale) {
    // The bytes are copied into a shared buffer for DecodablePicture::check; a null result means
    // null.
    auto picture =
        DecodablePicture::check(std::make_shared<const std::vector<std::uint8_t>>(bytes));
    return picture ? picture->decode(scale) : nullptr;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return decode(bytes, scale);
}

std::vector<std::uint8_t> Image::pngData() const {
    std::vector<std::uint8_t> out;
    if (pixels_.empty())
        return out;
    auto rgba = straightRgba(*this);
    stbi_write_png_to_func(appendBytes, &out, pixelWidth_, pixelHeight_, 4, rgba.data(),
                           pixelWidth_ * 4);
    return out;
}

std::vector<std::uint8_t> Image::jpegData(double quality) const {
    std::vector<std::uint8_t> out;
    if (pixels_.empty())
        return out;
    // Premultiplied colour without its alpha is the picture over black.
    std::vector<unsigned char> rgb(pixels_.size() * 3);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        rgb[i * 3] = (pixels_[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (pixels_[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = pixels_[i] & 0xFF;
    }
    // Quality 0.85 gives 85; values that round to 0 are lifted to 1, and values above 1 are capped
    // at 100.
    int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    stbi_write_jpg_to_func(appendBytes, &out, pixelWidth_, pixelHeight_, 3, rgb.data(), q);
    return out;
}

std::shared_ptr<Image> Image::redrawn(Size size) const {
    int w = wholePixels(size.width), h = wholePixels(size.height);
    if (w <= 0 || h <= 0 || pixels_.empty())
        return nullptr;
    auto out = create(w, h, 1.0);
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out->data()), CAIRO_FORMAT_ARGB32, w, h, out->stride());
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data())), CAIRO_FORMAT_ARGB32,
        pixelWidth_, pixelHeight_, stride());
    cairo_t* cr = cairo_create(target);
    // Maps source pixels onto the requested size: 100 pixels drawn at width 50 gives factor 0.5.
    // The rectangle below, in source pixels, then covers that area.
    cairo_scale(cr, size.width / pixelWidth_, size.height / pixelHeight_);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the edge pixels when the filter samples past the border, so the edges don't
    // fade toward transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, pixelWidth_, pixelHeight_);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    // Flush so that every drawn pixel is in out's buffer before the surface is destroyed.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return out;
}

std::shared_ptr<Image> Image::scaledToFit(Size box) const {
    Size s = size();
    if (s.isEmpty() || box.isEmpty())
        return nullptr;
    // The smaller ratio keeps the proportions: 200x100 in a 100x100 box gives 0.5, so 100x50.
    double factor = std::min(box.width / s.width, box.height / s.height);
    return redrawn({s.width * factor, s.height * factor});
}

Color Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return Color::clear();
    std::uint32_t p = pixels_[static_cast<std::size_t>(y) * pixelWidth_ + x];
    double a = (p >> 24) / 255.0;
    if (a == 0)
        return Color::clear();
    // Divides out alpha: red byte 64 at alpha 128/255 gives 0.5. The min caps rounding that would
    // go above 1.
    auto c = [a](std::uint32_t v) { return std::min(1.0, v / 255.0 / a); };
    return {c((p >> 16) & 0xFF), c((p >> 8) & 0xFF), c(p & 0xFF), a};
}

}  // namespace gfx
