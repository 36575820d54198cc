/*
 * Draws into an Image's pixel buffer through a cairo context scaled so that callers work in
 * points, with Pango for text. Each fill or stroke sets the colour, builds a path and paints it.
 * `save`, `restore`, `translate`, clips and layers change the state later calls draw under.
 * `drawPlaced` can reuse an image already rendered at the same device placement, kept in a
 * PictureCache, when the transform and the clip are simple enough to repeat exactly. Text is first
 * cut to what can show, laid out through a TextLayoutCache, and the Pango context is updated only
 * when the transform's linear part changes.
 */
#include "platform/graphics/Canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/TextCut.h"
#include "platform/graphics/TextLayoutCache.h"

namespace gfx {

namespace {

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// The surface borrows the image's memory rather than copying it. Here it is only read as a source,
// and the caller destroys it while the image is still alive.
cairo_surface_t* surfaceOver(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())),
        CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.stride());
}

void roundedRectPath(cairo_t* cr, Rect r, double radius) {
    // The radius is limited to half the shorter side so the corner arcs meet: a 100 × 20 rect with
    // radius 15 uses 10.
    double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (rad <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr);
    // The arcs run clockwise in cairo's y-down space from the top-right corner. Cairo draws each
    // straight edge as it joins one arc to the next.
    cairo_arc(cr, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void stretchImage(cairo_t* cr, const Image& image, Rect r) {
    cairo_surface_t* source = surfaceOver(image);
    cairo_save(cr);
    cairo_translate(cr, r.x(), r.y());
    // Maps image pixels onto `r`: a 200-pixel-wide image in a 100-point-wide rect scales x by 0.5.
    cairo_scale(cr, r.width() / image.pixelWidth(), r.height() / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the edge pixels, so filtering does not fade the picture's border toward
    // transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // The rectangle is in image pixels under the scale, so it covers exactly `r`.
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

Canvas::Canvas(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1) {
    // The 1e-6 keeps float noise from adding a pixel: 33.333333 × 3 = 99.999999 still gives 100.
    int w = std::max(0, static_cast<int>(std::ceil(size.width * scale_ - 1e-6)));
    int h = std::max(0, static_cast<int>(std::ceil(size.height * scale_ - 1e-6)));
    pixels_ = Image::create(w, h, scale_);
    surface_ =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_->data()),
                                            CAIRO_FORMAT_ARGB32, w, h, pixels_->stride());
    cr_ = cairo_create(surface_);
    // From here on, every user coordinate is in points.
    cairo_scale(cr_, scale_, scale_);
    text_ = FontSystem::shared().createContext();
    layouts_ = std::make_unique<TextLayoutCache>(text_);
    pictures_ = std::make_unique<PictureCache>();
}

Canvas::~Canvas() {
    // The caches go first, since the layout cache was built on `text_`. The context is released
    // before the surface it draws to.
    layouts_.reset();
    pictures_.reset();
    g_object_unref(text_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::save() {
    cairo_save(cr_);
}
void Canvas::restore() {
    cairo_restore(cr_);
}
void Canvas::translate(double dx, double dy) {
    cairo_translate(cr_, dx, dy);
}

void Canvas::clipRect(Rect r) {
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr_);
}

void Canvas::clipRoundedRect(Rect r, double radius) {
    roundedRectPath(r, radius);
    cairo_clip(cr_);
}

void Canvas::beginLayer() {
    // Drawing goes to an intermediate group until `endLayer`, so calls must pair up, like `save`
    // and `restore`.
    cairo_push_group(cr_);
}

void Canvas::endLayer(double alpha) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
}

Point Canvas::deviceOf(Point p) const {
    double x = p.x, y = p.y;
    cairo_user_to_device(cr_, &x, &y);
    return {x, y};
}

Rect Canvas::clipBounds() const {
    double x0, y0, x1, y1;
    // The extents are in user space, under the current transform.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// One pass of a box blur along rows (or columns) of premultiplied pixels, in place.
void boxBlurPass(unsigned char* data, int stride, int width, int height, int radius,
                 bool horizontal, std::vector<std::uint32_t>& line) {
    // Rows are the lines for a horizontal pass, and columns for a vertical one.
    int lines = horizontal ? height : width, length = horizontal ? width : height;
    line.resize(static_cast<std::size_t>(length));
    int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> std::uint32_t& {
            int x = horizontal ? i : l, y = horizontal ? l : i;
            return *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4);
        };
        // The line is copied first, so the window reads unblurred pixels while results are written
        // back in place.
        for (int i = 0; i < length; ++i)
            line[i] = pixel(i);
        std::uint32_t sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Indices outside the line read its end pixel, so the edges are not darkened by
            // transparent neighbours.
            std::uint32_t p = line[std::clamp(i, 0, length - 1)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * ((p >> (c * 8)) & 0xFF);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= (sum[c] / window) << (c * 8);
            pixel(i) = out;
            // Slides the window for pixel i + 1: adds the pixel entering on the right, removes
            // pixel i − radius leaving on the left.
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
    }
}

}  // namespace

void Canvas::blur(Rect r, double radius) {
    // Blurs whatever is being drawn into now, so inside a layer only the layer's pixels change.
    cairo_surface_t* target = cairo_get_group_target(cr_);
    // Only image surfaces expose pixels to work on; any other target is left as it is.
    if (radius <= 0 || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    Rect visible = r.intersection(clipBounds());
    if (visible.isEmpty())
        return;
    double x0 = visible.minX(), y0 = visible.minY(), x1 = visible.maxX(), y1 = visible.maxY();
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    double ox = 0, oy = 0;
    // A group surface may carry a device offset. Subtracting it turns device coordinates into
    // pixel indices.
    cairo_surface_get_device_offset(target, &ox, &oy);
    // Cairo's pending drawing is flushed before the raw bytes are touched. The area is marked
    // dirty afterwards, so cairo rereads it.
    cairo_surface_flush(target);
    int sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
    // `min`/`max` handle a transform that flips an axis. The edges are rounded outward and clamped
    // to the surface.
    int left = std::clamp(static_cast<int>(std::floor(std::min(x0, x1) - ox)), 0, sw);
    int right = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1) - ox)), 0, sw);
    int top = std::clamp(static_cast<int>(std::floor(std::min(y0, y1) - oy)), 0, sh);
    int bottom = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1) - oy)), 0, sh);
    if (right <= left || bottom <= top)
        return;
    int stride = cairo_image_surface_get_stride(target);
    // Points at the area's top-left pixel. The passes then index within the area, stepping rows by
    // the full stride.
    unsigned char* data = cairo_image_surface_get_data(target) + top * stride + left * 4;
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr_, &dx, &dy);
    // Three box passes come close to a Gaussian of the radius.
    int box = std::max(1, static_cast<int>(radius * std::hypot(dx, dy) / 3));
    std::vector<std::uint32_t> line;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(data, stride, right - left, bottom - top, box, true, line);
        boxBlurPass(data, stride, right - left, bottom - top, box, false, line);
    }
    cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
}

void Canvas::roundedRectPath(Rect r, double radius) {
    gfx::roundedRectPath(cr_, r, radius);
}

void Canvas::fillRect(Rect r, Color c) {
    // A clear colour would paint nothing, so the path is not even built.
    if (c.isClear())
        return;
    setColor(cr_, c);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr_);
}

void Canvas::fillRoundedRect(Rect r, double radius, Color c) {
    if (c.isClear())
        return;
    setColor(cr_, c);
    roundedRectPath(r, radius);
    cairo_fill(cr_);
}

void Canvas::strokeRoundedRect(Rect r, double radius, double lineWidth, Color c) {
    if (c.isClear() || lineWidth <= 0)
        return;
    // Fill the ring between the outline and the outline inset by the width: the border stays
    // inside the rectangle and follows the corner.
    setColor(cr_, c);
    cairo_save(cr_);
    // Under even-odd, the inner outline cuts a hole. With radius 8 and width 2, the inner radius
    // is 6, keeping the border an even width around the corner.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRectPath(r, radius);
    Rect inner = r.insetBy(lineWidth, lineWidth);
    // When the width swallows the rect, there is no inner outline and the whole shape is filled.
    if (!inner.isEmpty())
        roundedRectPath(inner, std::max(0.0, radius - lineWidth));
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::fillEllipse(Rect r, Color c) {
    if (c.isClear() || r.isEmpty())
        return;
    setColor(cr_, c);
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, r.width() / 2, r.height() / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Cairo keeps a path in device space, so the ellipse built under the scale survives the
    // restore. Filling after the restore leaves the caller's transform untouched.
    cairo_restore(cr_);
    cairo_fill(cr_);
}

void Canvas::strokeLine(Point from, Point to, double lineWidth, Color c) {
    if (c.isClear() || lineWidth <= 0)
        return;
    setColor(cr_, c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
}

void Canvas::drawText(const std::string& text, Rect r, const TextStyle& style) {
    // With no width, nothing can be laid out, so the call returns early.
    if (text.empty() || style.color.isClear() || r.width() <= 0)
        return;
    // Only what can show is laid out.
    const double limit =
        style.maxHeight > 0 ? std::min(style.maxHeight, TextCut::kMaxExtent) : TextCut::kMaxExtent;
    // The text is trimmed to what fits the width and the height limit. `whole` is false when
    // something was cut.
    const TextCut::Part part = TextCut::visiblePart(text, style.font, r.width(), limit);
    updateTextContext();
    TextLayoutCache::Setting setting;
    // Pango measures in PANGO_SCALE units per point.
    setting.width = static_cast<int>(r.width() * PANGO_SCALE);
    setting.alignment = pangoAlignment(style.alignment);
    setting.justify = style.alignment == TextAlignment::Justified;
    if (style.numberOfLines > 0) {
        setting.ellipsize = PANGO_ELLIPSIZE_END;
        // A negative Pango height limits lines rather than size: 2 lines gives -2.
        setting.height = -style.numberOfLines;
    } else if (!part.whole || style.maxHeight > 0) {
        setting.ellipsize = PANGO_ELLIPSIZE_END;
        // Trimmed text, or an explicit height cap, is ellipsized at that height in Pango units.
        setting.height = static_cast<int>(limit * PANGO_SCALE);
    }
    PangoLayout* layout =
        layouts_->layout(part.text, FontSystem::shared().description(style.font), setting);
    // Centring uses the laid-out height: a 40-point rect with 20 points of text starts 10 points
    // down.
    double height = static_cast<double>(layouts_->logicalHeight()) / PANGO_SCALE;
    setColor(cr_, style.color);
    double top = style.verticallyCentered ? r.y() + (r.height() - height) / 2 : r.y();
    cairo_move_to(cr_, r.x(), top);
    pango_cairo_show_layout(cr_, layout);
    // Showing the layout leaves a current point behind. Clearing the path keeps it out of the next
    // fill.
    cairo_new_path(cr_);
}

// Pango is told the transform only when its scale or rotation changed: telling it marks its
// context changed, which lays every kept text out again.
void Canvas::updateTextContext() {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Only the linear part is compared, so moving text does not make Pango lay it out again.
    const std::array<double, 4> linear{m.xx, m.yx, m.xy, m.yy};
    // `textMatrix_` starts empty, so the first text drawn always updates the context.
    if (textMatrix_ && *textMatrix_ == linear)
        return;
    pango_cairo_update_context(cr_, text_);
    textMatrix_ = linear;
}

void Canvas::drawImage(const Image& image, Rect r) {
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || r.isEmpty())
        return;
    stretchImage(cr_, image, r);
}

void Canvas::drawImage(const Image& image, Rect bounds, ContentMode mode) {
    // -1 means no cut to `bounds`; a radius of 0 cuts to `bounds` with square corners.
    drawPlaced(image, bounds, mode, -1);
}

void Canvas::drawImageClipped(const Image& image, Rect bounds, ContentMode mode,
                              double cornerRadius) {
    // A negative radius still cuts to `bounds`, with square corners, because only -1 means no cut.
    drawPlaced(image, bounds, mode, std::max(0.0, cornerRadius));
}

void Canvas::drawPlacedDirectly(const Image& image, Rect stretched, Rect bounds,
                                double cornerRadius) {
    if (cornerRadius < 0) {
        drawImage(image, stretched);
        return;
    }
    cairo_save(cr_);
    roundedRectPath(bounds, cornerRadius);
    cairo_clip(cr_);
    drawImage(image, stretched);
    cairo_restore(cr_);
}

// A kept drawing is only the same to the pixel when it is drawn on the canvas's own grid, with
// the same transform and the same clip: so only where the canvas is not in a layer, is not
// turned, and is clipped to one rectangle of whole pixels.
void Canvas::drawPlaced(const Image& image, Rect bounds, ContentMode mode, double cornerRadius) {
    // The placed picture may reach outside `bounds`, for a mode that fills them, and is then cut
    // by the radius clip.
    const Rect stretched = contentRect(mode, image.size(), bounds);
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || stretched.isEmpty())
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // A kept drawing is skipped inside a layer, under rotation or skew, or when an axis is flipped
    // or scaled to zero.
    if (cairo_get_group_target(cr_) != surface_ || m.xy != 0 || m.yx != 0 || m.xx <= 0 ||
        m.yy <= 0) {
        drawPlacedDirectly(image, stretched, bounds, cornerRadius);
        return;
    }
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
    // Anything other than exactly one clip rectangle, including a clip cairo cannot express as
    // rectangles, is drawn directly.
    const bool oneBox = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1;
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (oneBox) {
        const cairo_rectangle_t& r = clip->rectangles[0];
        // With no skew, the clip corners convert to device pixels axis by axis.
        cx0 = r.x * m.xx + m.x0;
        cy0 = r.y * m.yy + m.y0;
        cx1 = (r.x + r.width) * m.xx + m.x0;
        cy1 = (r.y + r.height) * m.yy + m.y0;
    }
    cairo_rectangle_list_destroy(clip);
    if (!oneBox) {
        drawPlacedDirectly(image, stretched, bounds, cornerRadius);
        return;
    }
    // The pixels the drawing can reach: the stretched picture (within the cut), a pixel wider
    // for filtering's rounding, inside the clip.
    const Rect reach = cornerRadius < 0 ? stretched : stretched.intersection(bounds);
    const int pixelWidth = cairo_image_surface_get_width(surface_);
    const int pixelHeight = cairo_image_surface_get_height(surface_);
    auto pixel = [](double v, int low, int high) {
        return std::clamp(static_cast<int>(std::lround(v)), low, high);
    };
    // The area is the clip, met with the picture's reach widened by one pixel on each side, all
    // clamped to the surface.
    const int left = std::max(pixel(cx0, 0, pixelWidth),
                              pixel(std::floor(reach.minX() * m.xx + m.x0) - 1, 0, pixelWidth));
    const int top = std::max(pixel(cy0, 0, pixelHeight),
                             pixel(std::floor(reach.minY() * m.yy + m.y0) - 1, 0, pixelHeight));
    const int right = std::min(pixel(cx1, 0, pixelWidth),
                               pixel(std::ceil(reach.maxX() * m.xx + m.x0) + 1, 0, pixelWidth));
    const int bottom = std::min(pixel(cy1, 0, pixelHeight),
                                pixel(std::ceil(reach.maxY() * m.yy + m.y0) + 1, 0, pixelHeight));
    // The reach is empty when the picture and the cut do not overlap.
    if (reach.isEmpty() || right <= left || bottom <= top)
        return;

    PictureCache::Key key;
    key.image = image.id();
    // The key holds the full matrix, translation included, so the same image drawn at another
    // offset is kept separately.
    key.matrix = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    key.stretched = stretched;
    if (cornerRadius >= 0)
        key.cut = bounds;
    key.radius = cornerRadius;
    key.area = {left, top, right, bottom};
    bool keepNow = false;
    // Returns a kept surface if there is one. Otherwise `keepNow` says whether to render one now;
    // if not, the image is drawn directly.
    cairo_surface_t* kept = pictures_->find(key, keepNow);
    if (!kept && keepNow && (kept = pictures_->keep(key))) {
        // The kept surface is addressed in canvas device pixels, as the fill below at identity and
        // origin 0,0 shows. The area clip is set before the matrix so it is in pixels.
        cairo_t* cr = cairo_create(kept);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &m);
        if (cornerRadius >= 0) {
            gfx::roundedRectPath(cr, bounds, cornerRadius);
            cairo_clip(cr);
        }
        stretchImage(cr, image, stretched);
        cairo_destroy(cr);
        // Flushed so the rendering is complete before it is read as a source.
        cairo_surface_flush(kept);
    }
    if (!kept) {
        drawPlacedDirectly(image, stretched, bounds, cornerRadius);
        return;
    }
    cairo_save(cr_);
    // At identity, kept pixels land one to one on canvas pixels. The current clip, which is held
    // in device space, still applies.
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, kept, 0, 0);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

std::shared_ptr<Image> Canvas::image() const {
    cairo_surface_flush(surface_);
    // Returns the canvas's own pixels, so later drawing changes this image too. `makeImage`
    // returns a copy instead.
    return pixels_;
}

std::shared_ptr<Image> Canvas::makeImage() const {
    cairo_surface_flush(surface_);
    auto copy = Image::create(pixels_->pixelWidth(), pixels_->pixelHeight(), scale_);
    // Copies `stride × height` bytes of pixel data from the canvas's buffer into the new image.
    std::memcpy(copy->data(), pixels_->data(),
                static_cast<std::size_t>(pixels_->stride()) * pixels_->pixelHeight());
    return copy;
}

void Canvas::clear() {
    cairo_save(cr_);
    // The clip is lifted so the whole surface is cleared. `restore` then brings the clip back.
    cairo_reset_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::clearRect(Rect r) {
    cairo_save(cr_);
    // Unlike `clear`, this stays within the current clip.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

bool Canvas::writePng(const std::string& path, PngCompression compression) const {
    // Pending drawing is flushed into the pixels before they are written out.
    cairo_surface_flush(surface_);
    return writePngFile(*pixels_, path, compression);
}

}  // namespace gfx
