#include "common/ComImage.h"

std::shared_ptr<gfx::Image> scaleImage(const std::shared_ptr<gfx::Image>& image, gfx::Size box) {
    if (!image)
        return nullptr;
    // Refuses empty sizes itself, so no scale factor is ever a division by zero.
    return image->scaledToFit(box);
}
