/*
 * Tests gfx::Canvas drawing on cairo. Sizes are given in points and multiplied by the scale into
 * pixels; each test draws, takes a picture with makeImage and reads pixels back in points through
 * the at helper. The tests cover filled and stroked rounded rectangles, clips, translation, layers
 * with alpha, text and its reuse across frames, placement by content mode, drawing a picture, PNG
 * output and blur.
 */
#include "platform/graphics/Canvas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/graphics/ColorExpect.h"

#include <algorithm>
#include <filesystem>

using gfx::Canvas;
using gfx::Color;
using gfx::ContentMode;
using gfx::Rect;
using gfx::Size;

namespace {

// The colour at a point (in points) of the canvas picture.
Color at(const gfx::Image& image, double x, double y) {
    // The point is scaled, then truncated: at scale 2, point 10.5 reads pixel 21.
    return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

}  // namespace

TEST(Canvas, SizeIsInPointsAtTheScale) {
    Canvas canvas({375, 667}, 2);
    auto image = canvas.makeImage();
    // 375 by 667 points at scale 2 give 750 by 1334 pixels, while size() still reports points.
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    EXPECT_EQ(image->size(), (Size{375, 667}));
    EXPECT_TRUE(at(*image, 10, 10).isClear());
}

TEST(Canvas, RoundedRectLeavesItsCornersClear) {
    Canvas canvas({100, 100}, 2);
    canvas.fillRoundedRect({10, 10, 80, 60}, 20, Color::redColor());
    auto image = canvas.makeImage();
    expectColorNear(at(*image, 50, 40), Color::redColor());
    // Point 11,11 lies inside the 20-point corner radius, so it stays clear, while 11,40 on the
    // straight edge is filled.
    EXPECT_TRUE(at(*image, 11, 11).isClear());
    expectColorNear(at(*image, 11, 40), Color::redColor());
    EXPECT_TRUE(at(*image, 50, 75).isClear());
}

TEST(Canvas, BorderLiesInsideTheRectangle) {
    Canvas canvas({50, 50}, 2);
    canvas.strokeRoundedRect({10, 10, 30, 30}, 0, 2, Color::blueColor());
    auto image = canvas.makeImage();
    // A 2-point border on the rect from 10 to 40 covers 10 to 12 and 38 to 40; 9.5 lies outside it
    // and 25 is the hollow middle.
    expectColorNear(at(*image, 10.5, 25), Color::blueColor());
    expectColorNear(at(*image, 39.5, 25), Color::blueColor());
    EXPECT_TRUE(at(*image, 9.5, 25).isClear());
    EXPECT_TRUE(at(*image, 25, 25).isClear());
}

TEST(Canvas, ClipAndTranslateAndLayerAlpha) {
    Canvas canvas({100, 100}, 1);
    canvas.save();
    canvas.translate(20, 20);
    canvas.clipRoundedRect({0, 0, 40, 40}, 20);
    canvas.beginLayer();
    canvas.fillRect({-20, -20, 100, 100}, Color::redColor());
    // The red layer is composited at half alpha through the round clip, so only the circle of
    // radius 20 centred at 40,40 shows red.
    canvas.endLayer(0.5);
    canvas.restore();
    canvas.fillRect({80, 80, 10, 10}, Color::blueColor());
    auto image = canvas.makeImage();
    expectColorNear(at(*image, 40, 40), Color::redColor().withAlpha(0.5));
    EXPECT_TRUE(at(*image, 21, 21).isClear());  // outside the round clip
    // 70,40 lies past the clip's right edge at 60.
    EXPECT_TRUE(at(*image, 70, 40).isClear());
    expectColorNear(at(*image, 85, 85), Color::blueColor());  // restore lifted the clip
}

TEST(Canvas, TextIsDrawnInItsColourInsideTheRect) {
    Canvas canvas({200, 40}, 2);
    gfx::TextStyle style{gfx::Font::boldSystemFont(20), Color::blueColor(),
                         gfx::TextAlignment::Center, 1};
    canvas.drawText("影院 Cinema", {50, 0, 100, 40}, style);
    auto image = canvas.makeImage();
    int inside = 0, outside = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            Color c = image->pixelAt(x, y);
            // Pixels under half alpha are antialiasing fringe or empty and are not counted.
            if (c.alpha < 0.5)
                continue;
            EXPECT_NEAR(c.blue, 1, 0.02);
            (x >= 100 && x < 300 ? inside : outside)++;
        }
    // Inside means pixels 100 to 300, which are the rect's 50 to 150 points at scale 2.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);  // a long text is cut with an ellipsis, not run past the rect
}

// A canvas keeps the texts it laid out for the next frame: drawn again, moved, or under another
// scale, a text must come out as a fresh canvas draws it.
TEST(Canvas, TextDrawnAgainLooksAsOnAFreshCanvas) {
    gfx::TextStyle style{gfx::Font::systemFont(15), Color::black(), gfx::TextAlignment::Left, 2};
    const std::string text = "北京市朝阳区建国路 88 号 Cinema";
    struct Frame {
        const char* name;
        double dx, dy, scale;
    } frames[] = {
        {"same place", 0, 0, 1}, {"moved", 7, 3, 1}, {"scaled", 0, 0, 1.5}, {"back", 0, 0, 1}};
    auto draw = [&](Canvas& canvas, const Frame& frame) {
        canvas.save();
        canvas.translate(frame.dx, frame.dy);
        // The scale is set directly on the cairo context; the third frame draws at 1.5 and the
        // fourth goes back to 1.
        cairo_scale(canvas.cairo(), frame.scale, frame.scale);
        canvas.drawText(text, {0, 0, 120, 60}, style);
        canvas.restore();
    };
    Canvas kept({200, 100}, 2);
    // A first draw before the loop gives the kept canvas laid-out text to reuse, so even the first
    // frame is a redraw.
    draw(kept, frames[0]);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        kept.clear();
        draw(kept, frame);
        Canvas fresh({200, 100}, 2);
        draw(fresh, frame);
        auto a = kept.makeImage();
        auto b = fresh.makeImage();
        // stride / 4 times height counts 32-bit pixels, so the whole buffer, row padding included,
        // is compared.
        EXPECT_TRUE(
            std::equal(a->data(), a->data() + a->stride() / 4 * a->pixelHeight(), b->data()));
    }
}

TEST(Canvas, TextPastItsHeightLimitIsCutWithAnEllipsis) {
    // Both texts hold far more 13-point lines than 100 points can take, so both must stop at
    // maxHeight.
    for (const std::string& text : {std::string(262144, 'a'), std::string(2000, 'a')}) {
        SCOPED_TRACE(text.size());
        Canvas canvas({300, 400}, 1);
        gfx::TextStyle style{gfx::Font::systemFont(13), Color::black(), gfx::TextAlignment::Left,
                             0};
        style.verticallyCentered = false;
        // With vertical centring off, the text starts at the top, so all ink must lie above y 100.
        style.maxHeight = 100;
        canvas.drawText(text, {0, 0, 300, 400}, style);
        auto image = canvas.makeImage();
        int above = 0, below = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 300; ++x)
                if (image->pixelAt(x, y).alpha > 0.5)
                    (y < 100 ? above : below)++;
        EXPECT_GT(above, 1000);
        EXPECT_EQ(below, 0);
    }
}

TEST(Canvas, ContentModesPlaceThePicture) {
    Rect bounds{0, 0, 100, 50};
    Size picture{20, 10};
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    // A 20 by 10 picture has the aspect of the 100 by 50 bounds, so aspect fit fills them exactly.
    // Center places it at 40,20, BottomRight at 80,40, and Left centres it vertically at 0,20.
    const Case cases[] = {
        {ContentMode::ScaleToFill, {0, 0, 100, 50}},
        {ContentMode::ScaleAspectFit, {0, 0, 100, 50}},
        {ContentMode::Center, {40, 20, 20, 10}},
        {ContentMode::TopLeft, {0, 0, 20, 10}},
        {ContentMode::BottomRight, {80, 40, 20, 10}},
        {ContentMode::Left, {0, 20, 20, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::contentRect(c.mode, picture, bounds), c.expected);
    // A square 10 by 10 picture fits as 50 by 50 centred at x 25. It fills as 100 by 100 centred
    // at y -25, overflowing the bounds.
    EXPECT_EQ(gfx::contentRect(ContentMode::ScaleAspectFit, {10, 10}, bounds), Rect(25, 0, 50, 50));
    EXPECT_EQ(gfx::contentRect(ContentMode::ScaleAspectFill, {10, 10}, bounds),
              Rect(0, -25, 100, 100));
}

TEST(Canvas, DrawsAPictureAndWritesAPng) {
    auto picture = gfx::Image::create(2, 2);
    // Four 32-bit pixels of 0xFF00FF00, which the later check of rgba(0, 1, 0) reads as opaque
    // green.
    std::fill(picture->data(), picture->data() + 4, 0xFF00FF00u);
    Canvas canvas({40, 20}, 2);
    canvas.drawImage(*picture, {0, 0, 40, 20}, ContentMode::ScaleAspectFit);
    auto image = canvas.makeImage();
    expectColorNear(at(*image, 20, 10), Color::rgba(0, 1, 0));
    // The square picture fitted into 40 by 20 points spans x 10 to 30, so x 5 stays clear.
    EXPECT_TRUE(at(*image, 5, 10).isClear());

    auto path = std::filesystem::temp_directory_path() / "gfx-canvas-test.png";
    ASSERT_TRUE(canvas.writePng(path.string()));
    // Read back at scale 2, the 80 by 40 pixel PNG again measures 40 by 20 points.
    auto back = gfx::Image::fromFile(path.string(), 2);
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{40, 20}));
    expectColorNear(at(*back, 20, 10), Color::rgba(0, 1, 0));
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(canvas.writePng("/nonexistent/folder/out.png"));
}

TEST(Canvas, BlurMixesNeighboursOnlyInsideTheRect) {
    Canvas canvas({100, 20}, 2);
    canvas.fillRect({0, 0, 50, 20}, Color::black());
    canvas.fillRect({50, 0, 50, 20}, Color::whiteColor());
    canvas.translate(10, 0);
    canvas.blur({20, 0, 40, 20}, 6);  // 30 to 70 on the canvas
    auto image = canvas.makeImage();
    // Point 50 is the black-white edge inside the blurred span, so its red lies between the two
    // colours while it stays opaque.
    Color edge = at(*image, 50, 10);
    EXPECT_GT(edge.red, 0.3);
    EXPECT_LT(edge.red, 0.7);
    EXPECT_NEAR(edge.alpha, 1, 0.01);
    // Points 25 and 75 lie outside the blurred span of 30 to 70, so they keep their colours almost
    // exactly despite the radius of 6.
    expectColorNear(at(*image, 25, 10), Color::black(), 0.001);
    expectColorNear(at(*image, 75, 10), Color::whiteColor(), 0.001);
}
