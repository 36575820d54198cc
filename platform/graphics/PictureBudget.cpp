/*
 * A take larger than what is left fails, changing nothing.
 */
#include "platform/graphics/PictureBudget.h"

namespace gfx {

bool PictureBudget::take(std::size_t bytes) {
    if (bytes > left_)
        return false;
    left_ -= bytes;
    return true;
}

}  // namespace gfx
