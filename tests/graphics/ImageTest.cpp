/*
 * Tests Image's fitting and redrawing, its JPEG and PNG encoding and decoding, its refusal of bad
 * input, and its lookup of named images with their cache and resources folder. The helpers write
 * pixels straight into data() as one packed 32-bit value per pixel, indexed row by row as y *
 * width + x. The NamedImage fixture clears the named cache before and after each test and unsets
 * DOVREL_RESOURCES afterwards, so no test sees an image cached or redirected by another.
 */
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include "tests/graphics/ColorExpect.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Log.h"

using gfx::Color;
using gfx::Image;
using gfx::Size;

namespace {

// The pixel count is multiplied as std::size_t, so a large width times height is not computed in
// int.
std::shared_ptr<Image> filled(int w, int h, std::uint32_t argb, double scale = 1) {
    auto image = Image::create(w, h, scale);
    std::fill(image->data(), image->data() + static_cast<std::size_t>(w) * h, argb);
    return image;
}

// Left half red, right half blue.
std::shared_ptr<Image> halves(int w, int h) {
    auto image = filled(w, h, 0xFFFF0000);
    // The right half starts at w / 2, so for an odd width the extra middle column is blue: with w
    // = 5, columns 2 to 4.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image->data()[y * w + x] = 0xFF0000FF;
    return image;
}


}  // namespace

TEST(Image, ScaledToFitKeepsProportionsAndTouchesTheBox) {
    struct Case {
        Size image;
        double scale;
        Size box;
        int width, height;
    };
    // Each result keeps the source proportions and meets the box on its longer side, growing or
    // shrinking: 800 x 400 into 300 x 300 scales by 0.375 to 300 x 150, and 100 x 50 scales by 3
    // to the same size.
    const Case cases[] = {
        {{800, 400}, 1, {300, 300}, 300, 150}, {{100, 50}, 1, {300, 300}, 300, 150},
        {{400, 800}, 1, {300, 300}, 150, 300}, {{300, 300}, 1, {150, 150}, 150, 150},
        {{200, 100}, 2, {300, 300}, 300, 150},  // sizes in points, result at scale 1
        {{180, 180}, 1, {150, 150}, 150, 150},
    };
    for (const auto& c : cases) {
        auto src = halves(static_cast<int>(c.image.width), static_cast<int>(c.image.height));
        // halves always builds at scale 1, so its pixels are copied into a new image that carries
        // the case's scale.
        auto image = Image::create(src->pixelWidth(), src->pixelHeight(), c.scale);
        std::copy(src->data(), src->data() + src->pixelWidth() * src->pixelHeight(), image->data());
        auto out = image->scaledToFit(c.box);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->pixelWidth(), c.width);
        EXPECT_EQ(out->pixelHeight(), c.height);
        EXPECT_EQ(out->scale(), 1.0);
        // Sampling at a quarter and three quarters of the width reads the middle of each half,
        // away from the seam that filtering blends.
        expectColorNear(out->pixelAt(c.width / 4, c.height / 2), Color::redColor(), 0.02);
        expectColorNear(out->pixelAt(c.width * 3 / 4, c.height / 2), Color::blueColor(), 0.02);
    }
}

TEST(Image, RedrawnFillsTheNewBitmapFromItsCorner) {
    // A width of 7.5 is rounded up to 8 pixel columns, and the last column is only half covered,
    // so its alpha stays low.
    auto out = filled(10, 10, 0xFF00FF00)->redrawn({7.5, 3});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 8);
    EXPECT_EQ(out->pixelHeight(), 3);
    expectColorNear(out->pixelAt(0, 0), Color::rgba(0, 1, 0), 0.01);
    EXPECT_LT(out->pixelAt(7, 1).alpha, 0.75);  // the half pixel past the drawn width
}

TEST(Image, NothingToScaleGivesNone) {
    // An image with no pixels, a box of zero width and a target size of zero each give null.
    EXPECT_FALSE(Image::create(0, 0)->scaledToFit({300, 300}));
    EXPECT_FALSE(filled(10, 10, 0xFF000000)->scaledToFit({0, 300}));
    EXPECT_FALSE(filled(10, 10, 0xFF000000)->redrawn({0, 0}));
}

TEST(Image, JpegRoundTripKeepsSizeAndColours) {
    auto image = halves(64, 32);
    // The output begins with the JPEG start-of-image marker, 0xFF 0xD8.
    auto best = image->jpegData(0.9);
    ASSERT_GT(best.size(), 2u);
    EXPECT_EQ(best[0], 0xFF);
    EXPECT_EQ(best[1], 0xD8);
    auto back = Image::decode(best);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 64);
    EXPECT_EQ(back->pixelHeight(), 32);
    // JPEG is lossy, so these checks allow 0.06 where lossless checks allow 0.01.
    expectColorNear(back->pixelAt(8, 16), Color::redColor(), 0.06);
    expectColorNear(back->pixelAt(56, 16), Color::blueColor(), 0.06);
    EXPECT_LT(image->jpegData(0.1).size(), best.size());
}

TEST(Image, PngRoundTripIsExactWithAlpha) {
    auto image = Image::create(3, 2, 2.0);
    // The pixels cover opaque, half-transparent and fully clear values, so an exact match proves
    // that alpha survives the round trip.
    const std::uint32_t px[] = {0xFFFF0000, 0x80800000, 0x00000000,
                                0xFF123456, 0x40102030, 0xFFFFFFFF};
    std::copy(std::begin(px), std::end(px), image->data());
    auto png = image->pngData();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // Decoding at scale 2 turns the 3 x 2 pixels into 1.5 x 1 points.
    auto back = Image::decode(png, 2.0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{1.5, 1}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back->data()[i], px[i]) << i;
}

TEST(Image, DecodeRejectsWhatIsNotAPicture) {
    EXPECT_FALSE(Image::decode({}));
    EXPECT_FALSE(Image::decode({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    auto png = halves(4, 4)->pngData();
    // Halving the encoded bytes cuts the stream in the middle, and decode must refuse it.
    png.resize(png.size() / 2);
    EXPECT_FALSE(Image::decode(png));
    EXPECT_FALSE(Image::fromFile("/nonexistent/picture.png"));
}

class NamedImage : public ::testing::Test {
  protected:
    void SetUp() override { Image::clearNamedCache(); }
    void TearDown() override {
        unsetenv("DOVREL_RESOURCES");
        Image::clearNamedCache();
    }
};

// Every image the application names is drawn and loads, with or without ".png".
TEST_F(NamedImage, EveryApplicationImageLoads) {
    const char* names[] = {
        "座位_可选",
        "座位_不可选",
        "座位_选中",
        "单选_选择",
        "单选_未选择.png",
        "五星收藏按钮.png",
        "五星已收藏按钮.png",
        "发现收藏图标.png",
        "发现已收藏图标.png",
        "点赞图标.png",
        "已点赞图标.png",
        "配送_快递_橙",
        "配送_快递_灰",
        "配送_自取_橙",
        "配送_自取_灰",
        "配送_电子票_橙",
        "配送_电子票_灰",
        "红_时间",
        "红_价格",
        "红_地址",
        "红_电话",
        "岚渡App图标_180",
    };
    // The capture gathers every log line written while it lives; an empty capture shows that each
    // successful load logs nothing.
    foundation::LogCapture log;
    for (const char* name : names) {
        auto image = Image::named(name);
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(image->size().isEmpty()) << name;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NamedImage, NameWithOrWithoutExtensionIsOneCachedImage) {
    auto a = Image::named("座位_选中");
    auto b = Image::named("座位_选中.png");
    ASSERT_TRUE(a);
    // Both spellings return the same shared pointer, so there is one cached image, and its name is
    // kept without the extension.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "座位_选中");
    EXPECT_EQ(a->scale(), 2.0);
    // At scale 2 a size of 24 x 24 points is 48 x 48 pixels, while the icon below loads at scale
    // 1.
    EXPECT_EQ(a->size(), (Size{24, 24}));
    auto icon = Image::named("岚渡App图标_180");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 1.0);
    EXPECT_EQ(icon->pixelWidth(), 180);
}

TEST_F(NamedImage, MissingNameGivesNoneAndOneLogLine) {
    foundation::LogCapture log;
    // Each missing name, the empty name included, writes exactly one log line, and that line names
    // the image.
    EXPECT_FALSE(Image::named("没有这张图"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("没有这张图"));
    log.clear();
    EXPECT_FALSE(Image::named(""));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(NamedImage, ResourcesFolderFromTheEnvironment) {
    // Writes a 6 x 4 PNG under images/ in a temporary folder, then points DOVREL_RESOURCES at that
    // folder.
    auto folder = std::filesystem::temp_directory_path() / "gfx-named-image-test";
    std::filesystem::create_directories(folder / "images");
    auto png = filled(6, 4, 0xFF00FF00)->pngData();
    std::ofstream(folder / "images" / "test_only.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    setenv("DOVREL_RESOURCES", folder.c_str(), 1);
    EXPECT_EQ(Image::imagesFolder(), (folder / "images").string());
    auto image = Image::named("test_only");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{6, 4}));
    {
        foundation::LogCapture log;
        // Once the folder is redirected, the default images are no longer found; the capture holds
        // the log line for that miss.
        EXPECT_FALSE(Image::named("座位_可选"));  // not in this folder
    }
    // The temporary folder is removed here; TearDown unsets the variable and clears the cache.
    std::filesystem::remove_all(folder);
}
