/*
 * Builds progressive JPEGs with gfxtest::progressiveJpeg and checks three things. Image::decode
 * must return their flat colour with nothing logged. A file with more scans than
 * Image::kMaxJpegScans must be refused with a single log line that gives its scan count.
 * gfx::jpegScanCount must count scans from the marker layout alone. The last check is run on
 * hand-made byte sequences and on generated files. foundation::LogCapture gathers the log lines of
 * each case, so a decode that logs anything is caught.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegScans.h"
#include "tests/graphics/ColorExpect.h"
#include "tests/graphics/ProgressiveJpeg.h"

using gfx::Color;
using gfx::Image;

namespace {

// Y, Cb and Cr values, in the component order that progressiveJpeg takes; the colour case expects
// them to decode to red within 0.02.
const std::vector<int> kRedYcc = {76, 85, 255};

TEST(ProgressiveJpeg, TheUsualScriptsDecodeToTheirColour) {
    struct Case {
        const char* name;
        std::vector<int> values;
        Color expected;
    };
    const Case cases[] = {
        {"colour", kRedYcc, Color::redColor()},
        {"grey", {200}, Color::rgb255(200, 200, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int components = static_cast<int>(c.values.size());
        foundation::LogCapture log;
        // 37 by 21 is not a whole number of 8 by 8 blocks: 5 by 3 = 15 blocks. Checking (36, 20)
        // as well as (0, 0) therefore covers the partial block in the last corner. The value count
        // picks the six-scan script for grey and the ten-scan script for colour.
        auto image = Image::decode(
            gfxtest::progressiveJpeg(37, 21, c.values, gfxtest::usualScanScript(components)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), 37);
        EXPECT_EQ(image->pixelHeight(), 21);
        expectColorNear(image->pixelAt(0, 0), c.expected, 0.02);
        expectColorNear(image->pixelAt(36, 20), c.expected, 0.02);
        EXPECT_TRUE(log.lines().empty());
    }
}

// Every scan walks all the blocks of its components, however little it carries: a small file
// of thousands of empty scans would hold the decoder for seconds.
TEST(ProgressiveJpeg, MoreScansThanAPictureNeedsAreRefusedBeforeDecoding) {
    struct Case {
        int scans;
        bool decoded;
        bool fillBeforeStart = false;  // a 0xFF the decoder skips before the start marker
    };
    // The limit is checked from both sides: exactly kMaxJpegScans decodes, and one more is
    // refused. 5000 scans stands for a small file that would otherwise hold the decoder for a long
    // time.
    const Case cases[] = {
        {Image::kMaxJpegScans, true},
        {Image::kMaxJpegScans + 1, false},
        {5000, false},
        {Image::kMaxJpegScans, true, true},
        {5000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scans << (c.fillBeforeStart ? " filled" : ""));
        foundation::LogCapture log;
        auto bytes = gfxtest::progressiveJpeg(64, 48, kRedYcc, gfxtest::manyScanScript(3, c.scans));
        // Inserted after the first byte, the extra 0xFF makes the file start FF FF D8. The refusal
        // still has to find the scans behind that fill byte, which the filled 5000 case checks.
        if (c.fillBeforeStart)
            bytes.insert(bytes.begin() + 1, 0xFF);
        auto image = Image::decode(bytes);
        EXPECT_EQ(image != nullptr, c.decoded);
        if (c.decoded) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // A refusal logs exactly one line, and that line gives the scan count followed by "
        // scans".
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(std::to_string(c.scans) + " scans")) << log.lines()[0];
    }
}

// The count reads markers only, so it must step over what a scan's coded data may hold.
TEST(ProgressiveJpeg, ScansAreCountedFromTheMarkersAlone) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes soi = {0xFF, 0xD8}, eoi = {0xFF, 0xD9};
    // Its length of 4 covers the two length bytes plus FF DA. A counter that skips each segment by
    // its length never sees those two bytes as a scan.
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x04, 0xFF, 0xDA};  // a marker's bytes inside
    // Length 8 = 2 length bytes + 1 component count + 2 for the one component + 3 for the spectral
    // band and the approximation byte.
    const Bytes sos = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        int scans;
    };
    // Inside scan data, FF 00 is a stuffed byte, FF D0 to FF D7 are restarts, and runs of FF are
    // fill; none of them counts. A scan marker counts even when its length runs past the end of
    // the bytes. FF 00 D8 is not a start marker, so it gives 0.
    const Case cases[] = {
        {"not a JPEG", {0x89, 'P', 'N', 'G'}, 0},
        {"nothing after the start", soi, 0},
        {"two scans", join({soi, comment, sos, {0x12, 0x34}, sos, {0x56}, eoi}), 2},
        {"stuffed bytes and restarts in the data",
         join({soi, sos, {0xFF, 0x00, 0x11, 0xFF, 0xD0, 0xFF, 0xFF, 0xD7, 0x22}, sos, eoi}), 2},
        {"fill bytes before a marker", join({soi, sos, {0x01, 0xFF, 0xFF, 0xFF}, sos, eoi}), 2},
        {"nothing counted after the end", join({soi, sos, eoi, sos, sos}), 1},
        {"cut short inside a scan", join({soi, sos, sos, {0xFF}}), 2},
        {"cut short inside a length", join({soi, sos, {0xFF, 0xDA, 0x00}}), 1},
        {"a length past the end", join({soi, {0xFF, 0xDA, 0xFF, 0xFF, 0x00}}), 1},
        {"padding between segments", join({soi, {0x00, 0x00}, sos, {0x00}, sos, eoi}), 2},
        {"fill bytes before the start", join({{0xFF, 0xFF}, soi, sos, sos, eoi}), 2},
        {"a start marker that is not one", {0xFF, 0x00, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::jpegScanCount(c.bytes), c.scans) << c.name;

    // The usual script has ten scans, so these files carry 0, 1 and 290 extra empty refinements,
    // and every one must be counted.
    for (int scans : {10, 11, 300})
        EXPECT_EQ(gfx::jpegScanCount(
                      gfxtest::progressiveJpeg(40, 40, kRedYcc, gfxtest::manyScanScript(3, scans))),
                  scans);
}

}  // namespace
