#pragma once

#include "platform/graphics/Canvas.h"

namespace ui {
class ProgressOverlay;
}

namespace ui::render {

// The progress overlay over a screen of the size: the mask, then the box with the spinner or
// picture and the text.
class OverlayPainter {
  public:
    static void paint(gfx::Canvas& canvas, gfx::Size screen, const ProgressOverlay& overlay);
};

}  // namespace ui::render
