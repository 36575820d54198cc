// The decoder over many pictures mutated from a few seeds of each kind (bytes flipped, cut,
// repeated, markers and chunk names spliced in), with a fixed seed: whatever it is given, it
// decodes or refuses, agrees with the size it read from the header, and stays within its
// memory. Its worth is under the sanitizers; DOVREL_FUZZ_SECONDS runs it for that long instead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/graphics/BaselineJpeg.h"
#include "tests/graphics/ProgressiveJpeg.h"
#include "tests/graphics/ZeroPng.h"
#include "tests/support/FuzzBudget.h"
#include "tests/support/TextMutator.h"

namespace {

using namespace std::string_literals;
using gfx::Image;
using gfx::PictureCodec;

std::string fuzzSeedText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Colours that vary across the picture, so that the coded data is not all alike.
std::shared_ptr<Image> variedPicture(int w, int h) {
    auto image = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->data()[y * w + x] = 0xFF000000u | std::uint32_t(x * 255 / w) << 16 |
                                       std::uint32_t(y * 255 / h) << 8 |
                                       std::uint32_t((x ^ y) & 0xFF);
    return image;
}

std::vector<std::string> seedPictures() {
    using namespace gfxtest;
    const auto picture = variedPicture(21, 13);
    std::vector<int> many(272);
    for (int i = 0; i < 272; ++i)
        many[i] = i & 0xFF;
    const HuffmanTable dc = dcSizesTable(), ac = endOfBlockTable();
    return {
        fuzzSeedText(picture->pngData()),
        fuzzSeedText(picture->jpegData(0.5)),  // colour subsampled
        fuzzSeedText(picture->jpegData(0.95)),
        fuzzSeedText(zeroPng(9, 7, 2, PngColour::Palette, true)),
        fuzzSeedText(zeroPng(5, 6, 16, PngColour::GreyAlpha, false)),
        fuzzSeedText(progressiveJpeg(17, 9, {76, 85, 255}, usualScanScript(3))),
        fuzzSeedText(progressiveJpeg(9, 17, {200}, usualScanScript(1))),
        fuzzSeedText(greyBaselineJpeg(24, 16)),
        fuzzSeedText(joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(8, 8),
                               jpegTables({dc, {1, 0, std::vector<int>(16, 17), many}}),
                               jpegScan(dc, ac, {0}), jpegEnd()})),
    };
}

const std::vector<std::string>& pictureParts() {
    static const std::vector<std::string> list = {
        "\xFF\xC4"s,  // Huffman tables
        "\xFF\xC4\x00\x13\x00\x00\x01"s,
        "\xFF\xDB"s,  // quantisation
        "\xFF\xC0"s,  // frames
        "\xFF\xC2"s,
        "\xFF\xDA"s,  // scan
        "\xFF\xDA\x00\x08\x01\x01\x33\x00\x3F\x00"s,
        "\xFF\xD9"s,  // end
        "\xFF\x00"s,
        "\xFF\xD0"s,  // restart, and its interval
        "\xFF\xDD\x00\x04\x00\x01"s,
        "\xFF\xFF"s,
        "\x11"s,  // sampling factors
        "\x22"s,
        "\x43"s,
        "\x00\x00\x00\x00IDAT\x00\x00\x00\x00"s,
        "IDAT"s,
        "IEND"s,
        "tRNS"s,
        "PLTE"s,
        "CgBI"s,
        "\x00\x00\x00\x0D"s,
        "\xFF\xFF\xFF\xFF"s,
        "\x7F\xFF\xFF\xFF"s,
        "\x10"s,
        "\x00"s,
    };
    return list;
}

TEST(PictureCodecFuzz, MutatedPicturesAreDecodedOrRefusedCleanly) {
    const auto seeds = seedPictures();
    testsupport::TextMutator mutator(20240229, pictureParts(), {.maxSteps = 4, .maxRepeat = 256});
    const testsupport::FuzzBudget budget(4000);
    std::size_t runs = 0, decoded = 0;
    while (budget.more(runs)) {
        const std::string text = mutator.mutate(seeds[runs % seeds.size()]);
        ++runs;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const auto header = PictureCodec::info(bytes);
        // A large size decodes cleanly too, only slowly: those are left out.
        if (header && static_cast<long long>(header->width) * header->height > 256 * 256)
            continue;
        PictureCodec::Size size;
        const auto rgba = PictureCodec::decodeRgba(bytes, Image::kMaxDecoderBytes, size);
        EXPECT_LE(PictureCodec::lastPeak(), Image::kMaxDecoderBytes);
        if (!rgba)
            continue;
        ++decoded;
        ASSERT_TRUE(header) << testing::PrintToString(text);
        ASSERT_EQ(size.width, header->width) << testing::PrintToString(text);
        ASSERT_EQ(size.height, header->height) << testing::PrintToString(text);
    }
    // Some mutations keep the picture readable, so decoding is reached, not only refusals.
    EXPECT_GT(decoded, 0u);
}

}  // namespace
