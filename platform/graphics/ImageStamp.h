#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace gfx {

class Canvas;

// One picture drawn many times at one size on a canvas (a hall's seats): scaled once to whole
// pixels, then each copy is blended straight into the canvas's pixels. It is made for the
// canvas's transform and clip of the moment: draw the copies before anything else is drawn or
// changed there. Where the canvas draws into a layer, is turned or clipped to a curve, each copy
// is drawn as Canvas::drawImage draws it.
class ImageStamp {
  public:
    ImageStamp(Canvas& canvas, const Image& image, Size size);
    ~ImageStamp();
    ImageStamp(const ImageStamp&) = delete;
    ImageStamp& operator=(const ImageStamp&) = delete;

    // A copy with its top-left corner at the point (the canvas's current coordinates).
    void drawAt(Point origin);
    // The same, only inside the area; areas that tile the canvas share no pixel, so that each
    // copy can be drawn anew on its own (after erase).
    void drawAt(Point origin, Rect area);
    // Makes the area's pixels transparent (an area rounded to pixels as drawAt rounds it).
    void erase(Rect area);

  private:
    struct PixelBox {
        int x0, y0, x1, y1;  // x1, y1 past the end
    };
    // A stretch of one row of the scaled picture: clear pixels are left out, opaque ones copied.
    struct Run {
        int y, x0, x1;
        bool opaque;
    };
    void blend(int x, int y, const PixelBox& area);
    PixelBox pixelsOf(Rect area) const;

    Canvas& canvas_;
    const Image& image_;
    Size size_;
    bool direct_ = false;
    // Points to pixels: x' = x * scaleX + offsetX, and the same for y.
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    std::shared_ptr<Image> scaled_;
    std::vector<Run> runs_;
    std::vector<PixelBox> clip_;
    std::uint32_t* target_ = nullptr;
    int targetStride_ = 0;  // in pixels
};

}  // namespace gfx
