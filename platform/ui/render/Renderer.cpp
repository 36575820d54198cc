#include "platform/ui/render/Renderer.h"

#include <cmath>

#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/render/OverlayPainter.h"
#include "platform/ui/render/ViewPainter.h"

namespace ui::render {

namespace {

// Nothing shows of a view this transparent.
constexpr double kInvisibleAlpha = 0.01;

bool clips(const View& view) {
    // Scroll views clip their content, as the platform's do by default.
    return view.clipsToBounds() || dynamic_cast<const ScrollView*>(&view) != nullptr;
}

// A view whose opaque background fills every pixel of the canvas replaces what the canvas
// held: clearing first would only write the whole bitmap once more.
bool coversCanvas(const gfx::Canvas& canvas, const View& view) {
    const gfx::Size size = view.frame().size;
    const double scale = canvas.scale();
    return !view.isHidden() && view.alpha() >= 1 && view.backgroundColor().alpha >= 1 &&
           view.layer().cornerRadius <= 0 && size == canvas.size() &&
           size.width * scale == std::floor(size.width * scale) &&
           size.height * scale == std::floor(size.height * scale);
}

}  // namespace

void drawView(gfx::Canvas& canvas, View& view) {
    if (view.isHidden() || view.alpha() < kInvisibleAlpha)
        return;
    const gfx::Rect frame = view.frame();
    const gfx::Rect local{0, 0, frame.width(), frame.height()};
    const bool clipped = clips(view);
    if (clipped && !frame.intersects(canvas.clipBounds()))
        return;

    canvas.save();
    canvas.translate(frame.x(), frame.y());
    const bool layer = view.alpha() < 1;
    if (layer)
        canvas.beginLayer();

    const Layer& style = view.layer();
    const double radius = style.cornerRadius;
    canvas.fillRoundedRect(local, radius, view.backgroundColor());
    canvas.save();
    view.display();
    // A picture is cut to the corner with itself, so that a canvas can keep it cut.
    ViewPainter::paintPicture(canvas, view, clipped);
    if (clipped)
        canvas.clipRoundedRect(local, radius);
    ViewPainter::paintContent(canvas, view);
    const gfx::Point offset = view.bounds().origin;
    canvas.translate(-offset.x, -offset.y);
    for (const auto& subview : view.subviews())
        drawView(canvas, *subview);
    ViewPainter::paintOverlay(canvas, view);
    canvas.restore();
    canvas.strokeRoundedRect(local, radius, style.borderWidth, style.borderColor);

    if (layer)
        canvas.endLayer(view.alpha());
    canvas.restore();
}

void renderInto(gfx::Canvas& canvas, View& view, const RenderOptions& options) {
    view.layoutIfNeeded();
    if (!coversCanvas(canvas, view))
        canvas.clear();
    const gfx::Rect frame = view.frame();
    canvas.save();
    canvas.translate(-frame.x(), -frame.y());
    drawView(canvas, view);
    canvas.restore();
    const ProgressOverlay& overlay = ProgressOverlay::shared();
    if (options.drawsProgressOverlay && overlay.isVisible())
        OverlayPainter::paint(canvas, frame.size, overlay);
}

std::shared_ptr<gfx::Image> renderImage(View& view, const RenderOptions& options) {
    gfx::Canvas canvas(view.frame().size, options.scale);
    renderInto(canvas, view, options);
    return canvas.image();
}

bool renderToPng(View& view, const std::string& path, const RenderOptions& options) {
    gfx::Canvas canvas(view.frame().size, options.scale);
    renderInto(canvas, view, options);
    return canvas.writePng(path);
}

}  // namespace ui::render
