/*
 * Checks scaleImage. It fits an image into a box while keeping its proportions and enlarges small
 * images. The result is at scale 1, with a pixel width equal to its point width. Null or empty
 * inputs give nothing.
 */
#include <gtest/gtest.h>

#include "common/ComImage.h"

TEST(ScaleImage, FitsTheBoxKeepingProportions) {
    struct Case {
        int w, h;
        double scale;
        gfx::Size box, expect;
    };
    for (auto c : std::vector<Case>{
             {800, 400, 1, {300, 300}, {300, 150}},
             {100, 50, 1, {300, 300}, {300, 150}},  // small pictures grow to touch the box
             {400, 800, 1, {150, 150}, {75, 150}},
             {600, 600, 2, {150, 150}, {150, 150}},  // sizes in points, result at scale 1
         }) {
        // The factor is the smaller of the two box-to-size ratios. For example, 800 by 400 into
        // 300 by 300 takes min(0.375, 0.75), giving 300 by 150.
        auto image = gfx::Image::create(c.w, c.h, c.scale);
        auto out = scaleImage(image, c.box);
        ASSERT_TRUE(out) << c.w << "x" << c.h;
        EXPECT_EQ(out->size(), c.expect) << c.w << "x" << c.h;
        EXPECT_EQ(out->scale(), 1.0);
        EXPECT_EQ(out->pixelWidth(), c.expect.width);
    }
}

TEST(ScaleImage, KeepsThePicture) {
    auto image = gfx::Image::create(20, 10);
    for (int i = 0; i < 20 * 10; ++i)
        image->data()[i] = 0xFF0000FF;  // opaque blue
    auto out = scaleImage(image, {300, 300});
    ASSERT_TRUE(out);
    // The centre of the 300 by 150 result keeps the source colour, so the pixels are scaled, not
    // only the size.
    EXPECT_EQ(out->pixelAt(150, 75), gfx::Color::rgba(0, 0, 1, 1));
}

TEST(ScaleImage, EmptySizesGiveNoImage) {
    EXPECT_FALSE(scaleImage(nullptr, {300, 300}));
    EXPECT_FALSE(scaleImage(gfx::Image::create(0, 50), {300, 300}));
    EXPECT_FALSE(scaleImage(gfx::Image::create(50, 0), {300, 300}));
    EXPECT_FALSE(scaleImage(gfx::Image::create(50, 50), {0, 300}));
    EXPECT_FALSE(scaleImage(gfx::Image::create(50, 50), {300, 0}));
}
