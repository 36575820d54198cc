#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/graphics/ProgressiveJpeg.h"
#include "tests/graphics/ZeroPng.h"

using gfx::Image;
using gfxtest::PngColour;
using gfxtest::zeroPng;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Within the pixel limit, what decoding holds still depends on the depth, the channels and the
// interlacing: the common pictures at the limit decode, the ones that need far more do not.
TEST(PictureDecoding, TheDecodersMemoryIsBoundedNotOnlyItsPixels) {
    const int side = 4096;
    static_assert(4096LL * 4096 <= Image::kMaxDecodedPixels);
    struct Case {
        const char* name;
        Bytes bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"16-bit RGBA, interlaced", zeroPng(side, side, 16, PngColour::Rgba, true), false},
        {"16-bit RGBA, interlaced, a sixteenth the pixels",
         zeroPng(side / 4, side / 4, 16, PngColour::Rgba, true), true},
        {"8-bit grey", zeroPng(side, side, 8, PngColour::Grey, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(c.bytes);
        EXPECT_EQ(image != nullptr, c.decoded);
        EXPECT_LE(gfx::PictureCodec::lastPeak(), Image::kMaxDecoderBytes);
        if (image) {
            EXPECT_EQ(image->pixelAt(0, 0).red, 0.0);
        }
    }
}

// Only PNG and JPEG: the decoder reads no other format, float ones (Radiance) least of all.
TEST(PictureDecoding, FormatsOtherThanPngAndJpegAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"PNG", zeroPng(3, 2, 8, PngColour::Palette, false), true},
        {"JPEG", gfxtest::progressiveJpeg(3, 2, {200}, gfxtest::usualScanScript(1)), true},
        {"Radiance", bytesOf("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x81"),
         false},
        {"PNM", bytesOf(std::string("P6\n1 1\n255\n\xFF\x00\x00", 14)), false},
        {"BMP",
         {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
          0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
          0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Image::decode(c.bytes) != nullptr, c.decoded) << c.name;
}

}  // namespace
