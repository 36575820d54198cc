#include "platform/graphics/ImageStamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/graphics/Canvas.h"
#include "tests/graphics/ColorExpect.h"

using gfx::Canvas;
using gfx::Color;
using gfx::ImageStamp;
using gfx::Rect;

namespace {

// A 4 by 4 pixel picture: opaque red above, half-transparent blue below.
std::shared_ptr<gfx::Image> stampPicture() {
    auto image = gfx::Image::create(4, 4, 2);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            image->data()[y * 4 + x] = y < 2 ? 0xffff0000u : 0x80000080u;
    }
    return image;
}

// The same scene drawn twice: copies by the stamp, and by drawImage one at a time.
void expectSameAsDrawImage(const std::function<void(Canvas&)>& setUp, bool layer) {
    auto picture = stampPicture();
    const gfx::Point origins[] = {{0, 0}, {3, 1}, {10.5, 4}, {18, 18}, {-1, 5}};
    Canvas stamped({20, 20}, 2), drawn({20, 20}, 2);
    for (Canvas* canvas : {&stamped, &drawn}) {
        canvas->fillRect({0, 0, 20, 20}, Color::whiteColor());
        canvas->save();
        setUp(*canvas);
    }
    {
        ImageStamp stamp(stamped, *picture, {2, 2});
        for (auto o : origins)
            stamp.drawAt(o);
    }
    for (auto o : origins)
        drawn.drawImage(*picture, {o, {2, 2}});
    for (Canvas* canvas : {&stamped, &drawn}) {
        if (layer)
            canvas->endLayer(0.5);
        canvas->restore();
        canvas->fillRect({19.5, 0, 0.5, 0.5}, Color::black());  // drawing goes on afterwards
    }
    auto a = stamped.makeImage(), b = drawn.makeImage();
    for (int y = 0; y < a->pixelHeight(); ++y) {
        for (int x = 0; x < a->pixelWidth(); ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            expectColorNear(a->pixelAt(x, y), b->pixelAt(x, y), 0.01);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

}  // namespace

// Copies on whole pixels look exactly as drawImage draws them, clipped and moved alike, in a
// layer too (where each copy is drawn as drawImage draws it).
TEST(ImageStamp, CopiesLookAsDrawImageDrawsThem) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> setUp;
    };
    const Case cases[] = {
        {"plain", [](Canvas&) {}},
        {"moved", [](Canvas& c) { c.translate(1.5, 2); }},
        {"clipped",
         [](Canvas& c) {
             c.clipRect({2, 2, 9, 7});
         }},
        {"clipped twice",
         [](Canvas& c) {
             c.clipRect({2, 2, 15, 15});
             c.clipRect({0, 4, 12, 4});
         }},
        {"rounded clip",
         [](Canvas& c) {
             c.clipRoundedRect({1, 1, 16, 16}, 5);
         }},
        {"in a layer", [](Canvas& c) { c.beginLayer(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsDrawImage(c.setUp, std::string(c.name) == "in a layer");
    }
}

// A copy smaller than a pixel still shows as one pixel of its colour.
TEST(ImageStamp, ATinyCopyIsOnePixel) {
    auto picture = stampPicture();
    Canvas canvas({10, 10}, 2);
    {
        ImageStamp stamp(canvas, *picture, {0.2, 0.2});
        stamp.drawAt({2, 2});
    }
    auto image = canvas.makeImage();
    EXPECT_GT(image->pixelAt(4, 4).alpha, 0.5);
    EXPECT_TRUE(image->pixelAt(5, 4).isClear());
    EXPECT_TRUE(image->pixelAt(4, 5).isClear());
}

// A copy drawn inside an area leaves the rest alone; erasing the area clears just it, so that
// the copy can be drawn anew with another picture.
TEST(ImageStamp, ACopyKeptToItsAreaCanBeDrawnAnew) {
    auto red = stampPicture();
    auto green = gfx::Image::create(4, 4, 2);
    std::fill(green->data(), green->data() + 16, 0xff00ff00u);
    Canvas canvas({10, 10}, 2);
    canvas.fillRect({0, 0, 10, 10}, Color::whiteColor());
    const Rect area{2, 2, 1, 2};  // the left half of a copy at (2, 2)
    {
        ImageStamp stamp(canvas, *red, {2, 2});
        stamp.drawAt({2, 2}, area);
    }
    auto first = canvas.makeImage();
    expectColorNear(first->pixelAt(4, 4), Color::redColor(), 0.01);
    expectColorNear(first->pixelAt(6, 4), Color::whiteColor(), 0.01);  // outside the area
    {
        ImageStamp stamp(canvas, *green, {2, 2});
        stamp.erase(area);
        stamp.drawAt({2, 2}, area);
    }
    auto second = canvas.makeImage();
    expectColorNear(second->pixelAt(4, 4), Color::rgba(0, 1, 0), 0.01);
    expectColorNear(second->pixelAt(5, 7), Color::rgba(0, 1, 0), 0.01);
    expectColorNear(second->pixelAt(6, 4), Color::whiteColor(), 0.01);
    expectColorNear(second->pixelAt(3, 4), Color::whiteColor(), 0.01);
}
