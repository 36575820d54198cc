#pragma once

#include "platform/graphics/Geometry.h"

namespace gfx {

// How a picture is placed in a view's bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where a picture of the size lands in the bounds (it may overflow them for AspectFill and the
// unscaled modes).
Rect contentRect(ContentMode mode, Size content, Rect bounds);

}  // namespace gfx
