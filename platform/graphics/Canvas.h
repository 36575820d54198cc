#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PngWriter.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;

namespace gfx {

class PictureCache;
class TextLayoutCache;

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How text is set in a rectangle, as a label shows it: wrapped at the rectangle's width when
// more than one line is allowed, cut with an ellipsis past the last allowed line, centred
// vertically (or from the top, as a text view shows it).
struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    int numberOfLines = 1;  // 0: as many as the text needs
    bool verticallyCentered = true;
    // Lines below this height are not drawn, the last shown ending in an ellipsis; 0: no
    // limit but TextCut::kMaxExtent.
    double maxHeight = 0;
};

// A transparent bitmap of a size in points at a scale, drawn in points. The renderer draws a
// view tree on one; the image-drawing tool uses it for the named images.
class Canvas {
  public:
    Canvas(Size size, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }

    // State.
    void save();
    void restore();
    void translate(double dx, double dy);
    void clipRect(Rect r);
    void clipRoundedRect(Rect r, double radius);
    // Everything drawn until endLayer is composited with the alpha.
    void beginLayer();
    void endLayer(double alpha);
    // The part of the canvas drawing can reach now, in the current coordinates.
    Rect clipBounds() const;
    // Where a point of the current coordinates lands on the bitmap, in pixels.
    Point deviceOf(Point p) const;

    // Shapes. Strokes lie inside the rectangle, as a border does.
    void fillRect(Rect r, Color c);
    void fillRoundedRect(Rect r, double radius, Color c);
    void strokeRoundedRect(Rect r, double radius, double lineWidth, Color c);
    void fillEllipse(Rect r, Color c);
    void strokeLine(Point from, Point to, double lineWidth, Color c);
    // Blurs what is already drawn inside the rectangle (translation and scale only).
    void blur(Rect r, double radius);

    // Text and pictures.
    void drawText(const std::string& text, Rect r, const TextStyle& style);
    void drawImage(const Image& image, Rect r);  // stretched into r
    // Placed by the mode in the bounds (and cut to the bounds with rounded corners, as a view
    // that clips shows it). A picture drawn the same way again is drawn from a kept copy.
    void drawImage(const Image& image, Rect bounds, ContentMode mode);
    void drawImageClipped(const Image& image, Rect bounds, ContentMode mode, double cornerRadius);

    // Output. image() is the canvas's own bitmap (later drawing shows in it); makeImage() is a
    // copy.
    std::shared_ptr<Image> image() const;
    std::shared_ptr<Image> makeImage() const;
    // Makes every pixel transparent again, for drawing the next frame on the same canvas.
    void clear();
    // Makes the rectangle transparent (within the clip), for drawing a part of it anew.
    void clearRect(Rect r);
    bool writePng(const std::string& path, PngCompression compression = PngCompression::Fast) const;

    // The Cairo context, for drawing that has no call here (the image-drawing tool).
    cairo_t* cairo() const { return cr_; }

  private:
    void roundedRectPath(Rect r, double radius);
    void updateTextContext();
    void drawPlaced(const Image& image, Rect bounds, ContentMode mode, double cornerRadius);
    void drawPlacedDirectly(const Image& image, Rect stretched, Rect bounds, double cornerRadius);

    Size size_;
    double scale_;
    std::shared_ptr<Image> pixels_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoContext* text_ = nullptr;
    std::optional<std::array<double, 4>> textMatrix_;  // scale and rotation Pango was told
    std::unique_ptr<TextLayoutCache> layouts_;         // the texts drawn, kept for the next frame
    std::unique_ptr<PictureCache> pictures_;           // the pictures drawn, likewise
};

}  // namespace gfx
