/*
 * Draws one picture many times onto a canvas by writing straight into the canvas's pixel memory.
 * The constructor checks for an ARGB32 image surface with no pushed group and only scale and
 * translation. It then records the clip as device-pixel boxes, resamples the picture once to
 * device pixels and splits its rows into opaque or partly transparent runs. drawAt and erase copy,
 * blend or clear within those boxes, and fall back to canvas calls otherwise. Transform and clip
 * are read once, so later changes to them are not seen by direct drawing.
 */
#include "platform/graphics/ImageStamp.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/Canvas.h"

namespace gfx {

namespace {

// src over dst, both premultiplied ARGB.
inline std::uint32_t stampOver(std::uint32_t src, std::uint32_t dst) {
    // keep is the share of dst left showing; 0 means src is opaque and replaces it.
    const std::uint32_t keep = 255 - (src >> 24);
    if (keep == 0)
        return src;
    // Red and blue, then alpha and green, are scaled two channels per multiply. Adding the high
    // byte and 128 before the shift divides by 255 with rounding: 200 at keep 128 gives
    // (25600+100+128)>>8 = 100.
    std::uint32_t rb = (dst & 0x00ff00ffu) * keep;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * keep;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return src + (rb | ag);
}

// The nearest whole pixel (halves away from zero), without a library call per copy.
int stampPixel(double v) {
    // Truncation after adding half: 2.5 gives 3, -2.5 gives -3.
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

ImageStamp::ImageStamp(Canvas& canvas, const Image& image, Size size)
    : canvas_(canvas), image_(image), size_(size) {
    cairo_t* cr = canvas.cairo();
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Direct writes need the surface itself rather than a pushed group, in ARGB32, with no
    // rotation or skew and positive scales, so the picture's rows map onto surface rows.
    const bool plain = cairo_get_group_target(cr) == target &&
                       cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                       cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 && m.xy == 0 &&
                       m.yx == 0 && m.xx > 0 && m.yy > 0;
    if (!plain || image.pixelWidth() == 0 || image.pixelHeight() == 0 || size.isEmpty())
        return;
    double deviceX = 0, deviceY = 0;
    cairo_surface_get_device_offset(target, &deviceX, &deviceY);
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(cr);
    // A clip that is not a set of rectangles reports an error status, which leaves drawing on the
    // canvas path.
    if (rects->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(rects);
        return;
    }
    scaleX_ = m.xx;
    scaleY_ = m.yy;
    offsetX_ = m.x0 + deviceX;
    offsetY_ = m.y0 + deviceY;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    for (int i = 0; i < rects->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rects->rectangles[i];
        // Each clip rectangle in device pixels, cut to the surface; empty ones are dropped.
        PixelBox box{stampPixel(r.x * scaleX_ + offsetX_), stampPixel(r.y * scaleY_ + offsetY_),
                     stampPixel((r.x + r.width) * scaleX_ + offsetX_),
                     stampPixel((r.y + r.height) * scaleY_ + offsetY_)};
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, width);
        box.y1 = std::min(box.y1, height);
        if (box.x0 < box.x1 && box.y0 < box.y1)
            clip_.push_back(box);
    }
    cairo_rectangle_list_destroy(rects);
    // Whole pixels, at least one, so that a tiny seat still shows as a dot of its colour.
    scaled_ = image.redrawn({std::max(1.0, std::round(size.width * scaleX_)),
                             std::max(1.0, std::round(size.height * scaleY_))});
    if (!scaled_)
        return;
    const int w = scaled_->pixelWidth();
    for (int y = 0; y < scaled_->pixelHeight(); ++y) {
        const std::uint32_t* row = scaled_->data() + y * w;
        // A run ends where pixels move between transparent, opaque and partial. Transparent runs
        // are dropped, so drawing touches only visible pixels.
        for (int x = 0; x < w;) {
            const std::uint32_t alpha = row[x] >> 24;
            int end = x + 1;
            while (end < w && ((row[end] >> 24) == 0) == (alpha == 0) &&
                   ((row[end] >> 24) == 255) == (alpha == 255))
                ++end;
            if (alpha != 0)
                runs_.push_back({y, x, end, alpha == 255});
            x = end;
        }
    }
    // Flush so that Cairo's pending drawing is in memory before it is written directly.
    cairo_surface_flush(target);
    target_ = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    // The stride in bytes divided by four, counted in whole pixels.
    targetStride_ = cairo_image_surface_get_stride(target) / 4;
    direct_ = target_ != nullptr;
}

ImageStamp::~ImageStamp() {
    // Marks the surface dirty so that Cairo rereads the memory written behind its back.
    if (direct_)
        cairo_surface_mark_dirty(cairo_get_target(canvas_.cairo()));
}

void ImageStamp::drawAt(Point origin) {
    if (!direct_) {
        canvas_.drawImage(image_, {origin, size_});
        return;
    }
    // Stamping without an area: only the clip boxes limit it.
    constexpr int kAll = std::numeric_limits<int>::max();
    // The origin snaps to a whole device pixel, so every copy has identical pixels.
    blend(stampPixel(origin.x * scaleX_ + offsetX_), stampPixel(origin.y * scaleY_ + offsetY_),
          {-kAll, -kAll, kAll, kAll});
}

void ImageStamp::drawAt(Point origin, Rect area) {
    if (!direct_) {
        canvas_.save();
        canvas_.clipRect(area);
        canvas_.drawImage(image_, {origin, size_});
        canvas_.restore();
        return;
    }
    blend(stampPixel(origin.x * scaleX_ + offsetX_), stampPixel(origin.y * scaleY_ + offsetY_),
          pixelsOf(area));
}

void ImageStamp::erase(Rect area) {
    if (!direct_) {
        canvas_.clearRect(area);
        return;
    }
    // Clearing to zero makes the pixels transparent, only inside the clip boxes.
    const PixelBox a = pixelsOf(area);
    for (const PixelBox& box : clip_) {
        const int x0 = std::max(a.x0, box.x0), x1 = std::min(a.x1, box.x1);
        const int y0 = std::max(a.y0, box.y0), y1 = std::min(a.y1, box.y1);
        for (int py = y0; py < y1 && x0 < x1; ++py) {
            std::uint32_t* row = target_ + static_cast<std::ptrdiff_t>(py) * targetStride_;
            std::fill(row + x0, row + x1, 0u);
        }
    }
}

ImageStamp::PixelBox ImageStamp::pixelsOf(Rect area) const {
    return {
        stampPixel(area.minX() * scaleX_ + offsetX_), stampPixel(area.minY() * scaleY_ + offsetY_),
        stampPixel(area.maxX() * scaleX_ + offsetX_), stampPixel(area.maxY() * scaleY_ + offsetY_)};
}

void ImageStamp::blend(int x, int y, const PixelBox& area) {
    const int w = scaled_->pixelWidth(), h = scaled_->pixelHeight();
    for (const PixelBox& clip : clip_) {
        const PixelBox box{std::max(clip.x0, area.x0), std::max(clip.y0, area.y0),
                           std::min(clip.x1, area.x1), std::min(clip.y1, area.y1)};
        // Skips boxes that the placed picture misses entirely.
        if (x >= box.x1 || y >= box.y1 || x + w <= box.x0 || y + h <= box.y0)
            continue;
        for (const Run& run : runs_) {
            const int py = y + run.y;
            if (py < box.y0 || py >= box.y1)
                continue;
            // Cuts the run to the box; src starts at the same column offset.
            const int x0 = std::max(x + run.x0, box.x0), x1 = std::min(x + run.x1, box.x1);
            if (x0 >= x1)
                continue;
            const std::uint32_t* src = scaled_->data() + run.y * w + (x0 - x);
            std::uint32_t* dst = target_ + static_cast<std::ptrdiff_t>(py) * targetStride_ + x0;
            if (run.opaque) {
                // Opaque runs overwrite; the others blend over what is already there.
                std::copy(src, src + (x1 - x0), dst);
                continue;
            }
            for (int px = x0; px < x1; ++px, ++src, ++dst)
                *dst = stampOver(*src, *dst);
        }
    }
}

}  // namespace gfx
