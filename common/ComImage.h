#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// The image redrawn at the largest size with its proportions that fits the box (a small image is
// enlarged until it touches the box), one pixel per point. None for no image, an image with no
// width or height, or an empty box.
std::shared_ptr<gfx::Image> scaleImage(const std::shared_ptr<gfx::Image>& image, gfx::Size box);
