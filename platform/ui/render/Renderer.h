#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

namespace ui {
class View;
}

namespace ui::render {

struct RenderOptions {
    double scale = 2.0;
    // The shared progress overlay on top, when it shows.
    bool drawsProgressOverlay = true;
};

// A picture of the view and everything inside it, the size of its frame, after laying it out.
// Hidden views are skipped; table and collection cells are drawn as the subviews they are.
std::shared_ptr<gfx::Image> renderImage(View& view, const RenderOptions& options = {});
// The same, written as a PNG file; false when it cannot be written.
bool renderToPng(View& view, const std::string& path, const RenderOptions& options = {});

// Draws the screen again on a canvas of its size (cleared first): a simulator keeps one canvas
// and draws every frame on it.
void renderInto(gfx::Canvas& canvas, View& view, const RenderOptions& options = {});

// Draws the view at its frame in the canvas's current coordinates (its superview's bounds).
void drawView(gfx::Canvas& canvas, View& view);

}  // namespace ui::render
