#pragma once

#include <string>

#include "platform/graphics/Image.h"

namespace gfx {

// Fast: quick deflate, for pictures written often (a screen after every simulator command).
// Small: the usual deflate level, for pictures kept in the source tree.
enum class PngCompression { Fast, Small };

// Writes the picture as a PNG file (RGB when every pixel is opaque, else RGBA); false when the
// file cannot be written.
bool writePngFile(const Image& image, const std::string& path,
                  PngCompression compression = PngCompression::Fast);

}  // namespace gfx
