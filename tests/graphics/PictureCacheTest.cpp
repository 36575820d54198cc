/*
 * Checks that drawing a picture on a Canvas that is reused across frames gives the same bits as
 * drawing it once on a fresh Canvas, that a change of picture, bounds, corner radius, content mode
 * or position is never served from old kept pixels, and PictureCache's own policy for keeping
 * drawings. drawScene repaints the same translucent backdrop and then the picture, so the two
 * canvases can be compared byte for byte. At the cache level a key is kept only from its second
 * lookup, and kept memory stays within kMaxBytes, with the oldest drawings evicted first.
 */
#include "platform/graphics/PictureCache.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/graphics/Canvas.h"

using gfx::Canvas;
using gfx::Color;
using gfx::ContentMode;
using gfx::PictureCache;
using gfx::Rect;

namespace {

// A picture with every kind of pixel: opaque, half transparent and clear, in an odd size so
// that filtering falls between pixels.
std::shared_ptr<gfx::Image> picture(int width, int height, std::uint32_t seed) {
    // Each colour channel is multiplied by alpha / 255, so no channel exceeds alpha: with c = 200
    // and alpha 0x80, red becomes 200 * 128 / 255 = 100.
    auto image = gfx::Image::create(width, height, 2);
    for (int i = 0; i < width * height; ++i) {
        // The seed steps deterministically, so a different starting seed gives a different picture
        // of the same size; the "another picture" case relies on this.
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t alpha = (i % 7 == 0) ? 0 : (i % 3 == 0 ? 0x80 : 0xff);
        const std::uint32_t c = (seed >> 8) & 0xff;
        image->data()[i] = alpha << 24 | (c * alpha / 255) << 16 | ((255 - c) * alpha / 255) << 8 |
                           ((c / 2) * alpha / 255);
    }
    return image;
}

bool samePixels(const gfx::Image& a, const gfx::Image& b) {
    // Compares stride() / 4 words for each row, so the whole buffer is checked, row padding
    // included, once the sizes match.
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() &&
           std::equal(a.data(), a.data() + a.stride() / 4 * a.pixelHeight(), b.data());
}

// Where and how the picture is drawn, over a background that shows every blending fault.
struct Scene {
    const char* name;
    std::function<void(Canvas&)> setUp;  // transform and clip
    Rect bounds;
    ContentMode mode;
    double radius;  // below 0: not cut
    bool layer = false;
};

void drawScene(Canvas& canvas, const Scene& scene, const gfx::Image& image) {
    // The kept canvas is reused across frames, so it is cleared first; without that, the last
    // frame would show through the translucent fill.
    canvas.clear();
    // The backdrop's alpha of 0.7 makes any fault in how the picture is blended over it visible in
    // the pixels.
    canvas.fillRect({0, 0, 120, 80}, Color::rgba(0.2, 0.6, 0.9, 0.7));
    canvas.save();
    scene.setUp(canvas);
    if (scene.layer)
        canvas.beginLayer();
    // A negative radius draws the picture uncut with drawImage; any other radius cuts its corners
    // with drawImageClipped.
    if (scene.radius < 0)
        canvas.drawImage(image, scene.bounds, scene.mode);
    else
        canvas.drawImageClipped(image, scene.bounds, scene.mode, scene.radius);
    if (scene.layer)
        canvas.endLayer(0.6);
    canvas.restore();
}

}  // namespace

// A picture drawn again on a kept canvas must come out to the bit as the first, direct drawing
// of a fresh canvas, wherever the canvas can keep it and wherever it cannot.
TEST(PictureCache, PictureDrawnAgainIsTheSameToThePixel) {
    const Scene scenes[] = {
        {"cut, aspect fill",
         [](Canvas& c) { c.translate(10, 5); },
         {0, 0, 40, 40},
         ContentMode::ScaleAspectFill,
         6},
        {"not cut, fit",
         [](Canvas& c) { c.translate(10, 5); },
         {0, 0, 47, 30},
         ContentMode::ScaleAspectFit,
         -1},
        {"half points",
         [](Canvas& c) { c.translate(10.5, 3.5); },
         {0, 0, 33, 41},
         ContentMode::ScaleToFill,
         8},
        {"between pixels",
         [](Canvas& c) { c.translate(7.3, 2.71); },
         {1, 2, 35, 29},
         ContentMode::ScaleAspectFill,
         5},
        {"cut by a clip",
         [](Canvas& c) {
             // The clip is set before the translate, so it is in untranslated coordinates.
             c.clipRect({0, 0, 120, 30});
             c.translate(20, 10);
         },
         {0, 0, 40, 40},
         ContentMode::ScaleAspectFill,
         6},
        {"clip between pixels",
         [](Canvas& c) {
             c.clipRect({0, 0, 120, 30.3});
         },
         {20, 10, 40, 40},
         ContentMode::ScaleAspectFill,
         6},
        {"round clip around",
         [](Canvas& c) {
             c.clipRoundedRect({5, 5, 60, 60}, 20);
         },
         {10, 10, 50, 50},
         ContentMode::ScaleToFill,
         -1},
        {"in a layer", [](Canvas&) {}, {10, 10, 40, 40}, ContentMode::ScaleAspectFill, 6, true},
        {"scaled",
         [](Canvas& c) { cairo_scale(c.cairo(), 1.5, 1.5); },
         {10, 10, 40, 30},
         ContentMode::Center,
         4},
    };
    // The odd size of 37 x 29 makes scaling land between source pixels.
    const auto image = picture(37, 29, 7);
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        Canvas fresh({120, 80}, 2);
        drawScene(fresh, scene, *image);
        Canvas kept({120, 80}, 2);
        // Three frames cover each path of the cache: the first sight draws directly, the second
        // draws and keeps, and the third reuses what was kept.
        for (int frame = 0; frame < 3; ++frame) {
            drawScene(kept, scene, *image);
            EXPECT_TRUE(samePixels(*kept.image(), *fresh.image())) << "frame " << frame;
        }
    }
}

// A kept drawing is not shown once anything that decides its pixels has changed.
TEST(PictureCache, AChangedPictureSizeOrCornerIsDrawnAnew) {
    const auto first = picture(37, 29, 7), second = picture(37, 29, 8);
    const Scene base{"base",
                     [](Canvas& c) { c.translate(10, 5); },
                     {0, 0, 40, 40},
                     ContentMode::ScaleAspectFill,
                     6};
    struct Change {
        const char* name;
        Scene scene;
        const gfx::Image* image;
    };
    // Each variant differs from base in exactly one thing that decides the pixels.
    Scene larger = base, rounder = base, filled = base, moved = base, uncut = base;
    larger.bounds = {0, 0, 44, 40};
    rounder.radius = 12;
    filled.mode = ContentMode::ScaleToFill;
    moved.setUp = [](Canvas& c) { c.translate(10.5, 5); };
    uncut.radius = -1;
    const Change changes[] = {{"another picture", base, second.get()},
                              {"another size", larger, first.get()},
                              {"another corner", rounder, first.get()},
                              {"another mode", filled, first.get()},
                              {"moved", moved, first.get()},
                              {"no longer cut", uncut, first.get()}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Canvas kept({120, 80}, 2);
        // The base scene is drawn three times, so its drawing is kept before the changed scene
        // must still match a fresh canvas.
        for (int frame = 0; frame < 3; ++frame)
            drawScene(kept, base, *first);
        for (int frame = 0; frame < 3; ++frame) {
            drawScene(kept, change.scene, *change.image);
            Canvas fresh({120, 80}, 2);
            drawScene(fresh, change.scene, *change.image);
            EXPECT_TRUE(samePixels(*kept.image(), *fresh.image())) << "frame " << frame;
        }
    }
}

TEST(PictureCache, KeepsADrawingFromItsSecondUseWithinItsMemory) {
    PictureCache cache;
    // A key spans 500 pixels by the given number of rows, at 4 bytes per pixel: 10 rows take 10 *
    // 500 * 4 = 20,000 bytes.
    auto key = [](std::uint64_t image, int rows) {
        PictureCache::Key k;
        k.image = image;
        k.area = {0, 100, 500, 100 + rows};
        return k;
    };
    bool keepNow = true;
    // keepNow is an output: false on a first miss and on a hit, true on a repeated miss, which
    // tells the caller to keep the drawing.
    EXPECT_EQ(cache.find(key(1, 10), keepNow), nullptr);
    EXPECT_FALSE(keepNow);  // seen once: drawn directly
    EXPECT_EQ(cache.find(key(1, 10), keepNow), nullptr);
    ASSERT_TRUE(keepNow);
    cairo_surface_t* surface = cache.keep(key(1, 10));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cache.find(key(1, 10), keepNow), surface);
    EXPECT_FALSE(keepNow);
    EXPECT_EQ(cache.keptBytes(), 10u * 500 * 4);

    // Rows of 2,000 bytes: the memory holds a bounded number of drawings, the oldest go first.
    const int rows = 512;
    // Each of these drawings takes 500 * 4 * 512 = 1,024,000 bytes.
    const std::size_t each = 500u * 4 * rows;
    for (std::uint64_t image = 2; image < 20; ++image) {
        cache.find(key(image, rows), keepNow);
        cache.find(key(image, rows), keepNow);
        ASSERT_NE(cache.keep(key(image, rows)), nullptr);
        EXPECT_LE(cache.keptBytes(), PictureCache::kMaxBytes);
    }
    // Only whole drawings are kept, so the memory holds kMaxBytes / each drawings of equal size;
    // the older ones, the 10-row drawing among them, are evicted.
    EXPECT_EQ(cache.keptBytes(), PictureCache::kMaxBytes / each * each);
    EXPECT_EQ(cache.find(key(1, 10), keepNow), nullptr);  // evicted with the oldest
    EXPECT_NE(cache.find(key(19, rows), keepNow), nullptr);

    // A drawing larger than the whole memory is never kept.
    PictureCache::Key huge = key(40, 0);
    // A 4000 x 1000 area is 16,000,000 bytes; keep returns null for a drawing larger than
    // kMaxBytes.
    huge.area = {0, 0, 4000, 1000};
    cache.find(huge, keepNow);
    cache.find(huge, keepNow);
    EXPECT_EQ(cache.keep(huge), nullptr);
}
