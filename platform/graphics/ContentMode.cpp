/*
 * Places a picture of a given size in bounds: ScaleToFill returns the bounds, the two aspect modes
 * scale the content by one factor, and the rest keep its size; the result is then put at an edge,
 * a corner or the centre.
 */
#include "platform/graphics/ContentMode.h"

namespace gfx {

Rect contentRect(ContentMode mode, Size content, Rect bounds) {
    // Empty content is stretched to the bounds before its width or height can be used as a
    // divisor.
    if (mode == ContentMode::ScaleToFill || content.isEmpty())
        return bounds;
    Size s = content;
    if (mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill) {
        double fx = bounds.width() / content.width, fy = bounds.height() / content.height;
        // Fit takes the smaller factor so the picture fits inside, Fill the larger so it covers:
        // 200x100 into 100x100 gives fx 0.5 and fy 1, so Fit is 100x50 and Fill 200x100.
        double f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        s = {content.width * f, content.height * f};
    }
    double left = bounds.x(), right = bounds.maxX() - s.width;
    double top = bounds.y(), bottom = bounds.maxY() - s.height;
    double midX = bounds.midX() - s.width / 2, midY = bounds.midY() - s.height / 2;
    switch (mode) {
        case ContentMode::Top:
            return {{midX, top}, s};
        case ContentMode::Bottom:
            return {{midX, bottom}, s};
        case ContentMode::Left:
            return {{left, midY}, s};
        case ContentMode::Right:
            return {{right, midY}, s};
        case ContentMode::TopLeft:
            return {{left, top}, s};
        case ContentMode::TopRight:
            return {{right, top}, s};
        case ContentMode::BottomLeft:
            return {{left, bottom}, s};
        case ContentMode::BottomRight:
            return {{right, bottom}, s};
        default:
            // Center and both aspect modes land here, so a Fill result overflows equally on both
            // sides.
            return {{midX, midY}, s};
    }
}

}  // namespace gfx
