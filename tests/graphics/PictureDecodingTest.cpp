#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/graphics/BaselineJpeg.h"
#include "tests/graphics/ProgressiveJpeg.h"
#include "tests/graphics/ZeroPng.h"

using gfx::Image;
using gfxtest::HuffmanTable;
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

// The packaged decoder trusts a JPEG's Huffman tables: a table of more than 256 codes runs past
// its own arrays (wherever the table comes: before the frame, read with the header, or after
// it), and a scan coding with a table nothing defined reads one never filled. Such files are
// refused before the decoder sees them; tables it can hold decode, the largest among them.
TEST(PictureDecoding, JpegTablesTheDecoderCannotHoldAreRefused) {
    using namespace gfxtest;
    std::vector<int> many(272);
    for (int i = 0; i < 272; ++i)
        many[i] = i & 0xFF;
    const HuffmanTable dc = dcSizesTable(), ac = endOfBlockTable(), otherDc = dcSizesTable(1),
                       otherAc = endOfBlockTable(2);
    const HuffmanTable overfullDc{0, 0, std::vector<int>(16, 17), many},
        overfullAc{1, 1, std::vector<int>(16, 17), many};
    // 256 codes, the last one of 10 bits; or of 9, and then the end of block.
    std::vector<int> all(256), endLast(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = i;
        endLast[i] = (i + 1) & 0xFF;
    }
    HuffmanTable fullAc{1, 0, std::vector<int>(16, 0), all},
        fullShortAc{1, 0, std::vector<int>(16, 0), endLast};
    fullAc.counts[7] = 254;
    fullAc.counts[8] = 1;
    fullAc.counts[9] = 1;
    fullShortAc.counts[7] = 255;
    fullShortAc.counts[8] = 1;

    const JpegBytes head = joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(16, 8)});
    const JpegBytes greyScan = jpegScan(dc, ac, {0, 0});
    struct Case {
        const char* name;
        JpegBytes bytes;
        bool decoded;
    };
    const Case cases[] = {
        // 379 bytes: no scan, the table alone is enough.
        {"16 x 17 codes after the frame",
         joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(8, 8), jpegTables({overfullDc}),
                   jpegEnd()}),
         false},
        {"16 x 17 codes before the frame",
         joinJpeg({jpegStart(), jpegTables({overfullDc}), jpegQuantisation(), jpegFrame(8, 8),
                   jpegEnd()}),
         false},
        {"the second table of a segment, an AC one",
         joinJpeg({head, jpegTables({dc, ac, overfullAc}), greyScan, jpegEnd()}), false},
        {"after the scan",
         joinJpeg({head, jpegTables({dc, ac}), greyScan, jpegTables({overfullAc}), jpegEnd()}),
         false},
        {"a DC table never defined",
         joinJpeg({head, jpegTables({dc, ac}), jpegScan(otherDc, ac, {0, 0}), jpegEnd()}), false},
        {"an AC table never defined",
         joinJpeg({head, jpegTables({dc, ac}), jpegScan(dc, otherAc, {0, 0}), jpegEnd()}), false},
        {"a table defined only after its scan",
         joinJpeg({head, jpegTables({dc}), greyScan, jpegTables({ac}), jpegEnd()}), false},
        {"tables defined", joinJpeg({head, jpegTables({dc, ac}), greyScan, jpegEnd()}), true},
        {"256 codes",
         joinJpeg({head, jpegTables({dc, fullAc}), jpegScan(dc, fullAc, {0, 0}), jpegEnd()}), true},
        // The decoder's quick lookup cannot hold the 256th: it would misread the data.
        {"256 codes of up to 9 bits",
         joinJpeg(
             {head, jpegTables({dc, fullShortAc}), jpegScan(dc, fullShortAc, {0, 0}), jpegEnd()}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gfx::PictureCodec::info(c.bytes).has_value(), c.decoded);
        auto image = Image::decode(c.bytes);
        ASSERT_EQ(image != nullptr, c.decoded);
        if (image) {
            EXPECT_EQ(image->pixelAt(15, 7), gfx::Color::rgb255(128, 128, 128));
        }
    }
}

// A progressive scan codes with fewer tables than it names: the first DC pass with its DC table
// alone, a DC refinement with none. Naming a table nobody defined there is harmless.
TEST(PictureDecoding, ProgressiveScansNeedOnlyTheTablesTheyCodeWith) {
    struct Case {
        const char* name;
        int scan;
        std::uint8_t selectors;
    };
    const Case cases[] = {
        {"first DC pass naming AC table 3", 0, 0x03},
        {"DC refinement naming DC table 3", 4, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = gfxtest::progressiveJpeg(16, 16, {200}, gfxtest::usualScanScript(1));
        int seen = -1;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA && ++seen == c.scan) {
                bytes[i + 6] = c.selectors;  // after the marker, length, count and component
                break;
            }
        ASSERT_EQ(seen, c.scan);
        auto image = Image::decode(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelAt(15, 15), gfx::Color::rgb255(200, 200, 200));
    }
}

// Damaged entropy-coded data the decoder reads on: a scan that a marker cuts short at any byte,
// and DC differences that sum past an int (65,538 blocks, each a step of 32,767). Decoded or
// refused, without the decoder going astray: a cut picture keeps the size its header declares.
TEST(PictureDecoding, DamagedJpegDataIsDecodedCleanly) {
    using namespace gfxtest;
    const HuffmanTable dc = dcSizesTable(), ac = simpleTable(1, 0, {0x00, 0x0F, 0x01, 0x4A});
    const int width = 64, height = 48;
    std::vector<int> steps;
    for (int i = 0; i < (width / 8) * (height / 8); ++i)
        steps.push_back(i * 7919 % 65535 - 32767);
    const JpegBytes head =
        joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(width, height), jpegTables({dc, ac})});
    const JpegBytes scan = jpegScan(dc, ac, steps);
    int decoded = 0;
    for (std::size_t cut = 10; cut < scan.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes of the scan");
        JpegBytes bytes = head;
        bytes.insert(bytes.end(), scan.begin(), scan.begin() + static_cast<long>(cut));
        bytes.insert(bytes.end(), {0xFF, 0xD9});
        auto image = Image::decode(bytes);
        if (!image)
            continue;
        ++decoded;
        EXPECT_EQ(image->pixelWidth(), width);
        EXPECT_EQ(image->pixelHeight(), height);
    }
    // The decoder reads what the marker cut off as zeros: the cut pictures are not all refused.
    EXPECT_GT(decoded, 0);

    const int side = 2048, blocks = (side / 8) * (side / 8 + 2);
    auto image = Image::decode(
        joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(side, side + 16), jpegTables({dc, ac}),
                  jpegScan(dc, ac, std::vector<int>(blocks, 32767)), jpegEnd()}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelHeight(), side + 16);
}

// A 3 x 2 RGB picture of six colours, chunk by chunk as named: "header", "data" its rows in one
// chunk, "empty" an image-data chunk of nothing.
Bytes sixColourPng(const std::vector<std::string>& chunks) {
    using namespace gfxtest::pngdetail;
    const std::uint8_t rows[] = {0, 255, 0,   0,   0, 255, 0, 0,   0, 255,
                                 0, 255, 255, 255, 0, 0,   0, 128, 0, 0};
    uLongf size = compressBound(sizeof rows);
    Bytes deflated(size);
    compress(deflated.data(), &size, rows, sizeof rows);
    deflated.resize(size);
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, 3);
    put32(header, 2);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    for (const std::string& name : chunks) {
        if (name == "header")
            chunk(out, "IHDR", header);
        else
            chunk(out, "IDAT", name == "data" ? deflated : Bytes{});
    }
    chunk(out, "IEND", {});
    return out;
}

// An image-data chunk may be empty. Before the first data the decoder would copy its nothing to
// a null pointer; the picture is its data joined, wherever the empty chunks are. Image data
// before the header is refused, as before.
TEST(PictureDecoding, EmptyImageDataChunksChangeNothing) {
    struct Case {
        std::vector<std::string> chunks;
        bool decoded;
    };
    const Case cases[] = {
        {{"header", "data"}, true},
        {{"header", "empty", "data"}, true},
        {{"header", "empty", "empty", "data"}, true},
        {{"header", "data", "empty"}, true},
        {{"header", "empty"}, false},
        {{"empty", "header", "data"}, false},
    };
    const gfx::Color colours[] = {gfx::Color::rgb255(255, 0, 0), gfx::Color::rgb255(0, 255, 0),
                                  gfx::Color::rgb255(0, 0, 255), gfx::Color::rgb255(255, 255, 255),
                                  gfx::Color::rgb255(0, 0, 0),   gfx::Color::rgb255(128, 0, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.chunks));
        auto image = Image::decode(sixColourPng(c.chunks));
        ASSERT_EQ(image != nullptr, c.decoded);
        if (!image)
            continue;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image->pixelAt(i % 3, i / 3), colours[i]) << i;
    }
}

}  // namespace
