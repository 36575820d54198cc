#pragma once

#include "platform/graphics/Canvas.h"

namespace ui {
class View;
}

namespace ui::render {

// Draws what a view of each kind shows of its own (text, pictures, a switch, a cell's
// accessory), in the view's bounds. Background, border, clipping and subviews are the
// renderer's.
class ViewPainter {
  public:
    static void paintContent(gfx::Canvas& canvas, View& view);
    // An image view's picture, cut to the view's rounded bounds when the view clips; drawn
    // before the content, under no clip of the view's own.
    static void paintPicture(gfx::Canvas& canvas, View& view, bool clipped);
    // Drawn over the subviews (a table's separators).
    static void paintOverlay(gfx::Canvas& canvas, View& view);
    // A spinner of twelve spokes centred at the point.
    static void paintSpinner(gfx::Canvas& canvas, gfx::Point center, double radius,
                             gfx::Color color);
};

}  // namespace ui::render
