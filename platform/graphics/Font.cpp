/*
 * Turns a storyboard face name into a weight: exactly "Light" or "Bold", anything else regular;
 * the family is ignored.
 */
#include "platform/graphics/Font.h"

namespace gfx {

Font Font::withFamilyAndFace(const std::string& /*family*/, const std::string& face, double size) {
    if (face == "Light")
        return lightSystemFont(size);
    if (face == "Bold")
        return boldSystemFont(size);
    return systemFont(size);
}

}  // namespace gfx
