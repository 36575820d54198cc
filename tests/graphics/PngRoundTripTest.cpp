#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PngWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Valid premultiplied ARGB: no colour channel above alpha.
std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

std::uint32_t randomPixel(std::minstd_rand& random, bool opaque) {
    std::uint32_t a = opaque ? 255 : random() % 256;
    return premultiplied(a, random() % 256, random() % 256, random() % 256);
}

// Rows drawn from a few kinds: noise, a flat colour, or a copy of the row above, so that runs
// of repeated rows of many lengths fall at the start, the middle and the end of a picture.
// With a pool, the noise rows are taken in turn from that many rows, as a list's cells repeat.
void fillRows(gfx::Image& image, const std::vector<int>& runs, bool opaque, int pool = 0) {
    std::minstd_rand random(image.pixelWidth() * 7919 + image.pixelHeight());
    const int width = image.pixelWidth();
    std::vector<std::vector<std::uint32_t>> poolRows(pool, std::vector<std::uint32_t>(width));
    for (auto& poolRow : poolRows) {
        for (auto& px : poolRow)
            px = randomPixel(random, opaque);
    }
    int nextPoolRow = 0;
    int y = 0, run = 0;
    while (y < image.pixelHeight()) {
        std::uint32_t* row = image.data() + static_cast<std::size_t>(y) * width;
        if (y > 0 && run < static_cast<int>(runs.size()) && runs[run] > 0) {
            for (int n = 0; n < runs[run] && y < image.pixelHeight(); ++n, ++y) {
                row = image.data() + static_cast<std::size_t>(y) * width;
                std::memcpy(row, row - width, static_cast<std::size_t>(width) * 4);
            }
            ++run;
            continue;
        }
        if (y % 3 == 0) {
            std::fill(row, row + width, randomPixel(random, opaque));
        } else if (pool > 0) {
            const auto& from = poolRows[nextPoolRow++ % pool];
            std::copy(from.begin(), from.end(), row);
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = randomPixel(random, opaque);
        }
        ++y;
        if (run < static_cast<int>(runs.size()) && runs[run] == 0)
            ++run;
    }
}

// Decoded by libpng into straight RGBA, every check (chunk CRCs, the zlib stream's Adler-32)
// on; empty with the reason in `error` when libpng refuses the file.
Bytes decodeWithLibpng(const Bytes& file, bool& hasAlpha, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        error = image.message;
        return {};
    }
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        return {};
    }
    if (image.warning_or_error != 0)
        error = image.message;
    return rgba;
}

// Decoded by Cairo into its own premultiplied ARGB, the writer's input format.
std::vector<std::uint32_t> decodeWithCairo(const Bytes& file, int& width, int& height) {
    struct Reader {
        const Bytes* bytes;
        std::size_t at = 0;
    } reader{&file};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->at + length > r->bytes->size())
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read, &reader);
    std::vector<std::uint32_t> pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            pixels.insert(pixels.end(), row, row + width);
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// The file written at that compression, read back whole; empty when the write failed.
Bytes writeAndRead(const gfx::Image& image, gfx::PngCompression compression) {
    auto path = std::filesystem::temp_directory_path() / "gfx-png-round-trip.png";
    if (!gfx::writePngFile(image, path.string(), compression))
        return {};
    std::ifstream in(path, std::ios::binary);
    Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return file;
}

const gfx::PngCompression compressions[] = {gfx::PngCompression::Fast, gfx::PngCompression::Small};

struct RoundTrip {
    const char* name;
    int width;
    int height;
    bool opaque;
    std::vector<int> runs;  // lengths of the runs of repeated rows, in order; 0: none there
    int pool = 0;           // see fillRows
};

// Every picture comes back from two decoders as exactly the pixels it was made of: Cairo
// returns the same premultiplied words, libpng straight colours that premultiply back to them.
TEST(PngRoundTrip, PicturesComeBackFromLibpngAndCairoWithTheirExactPixels) {
    const RoundTrip cases[] = {
        {"one opaque pixel", 1, 1, true, {}},
        {"one translucent pixel", 1, 1, false, {}},
        {"one column with repeats", 1, 9, true, {3, 4}},
        {"odd width, no repeats", 13, 7, true, {}},
        {"odd width translucent", 13, 11, false, {2, 1}},
        {"a screen's rows: repeats of 1 to 200, one at the end",
         375,
         400,
         true,
         {1, 0, 2, 3, 64, 0, 65, 127, 128, 1, 200}},
        {"translucent with long repeats", 101, 300, false, {0, 130, 5, 70}},
        {"rows seen before a run come back after it", 200, 150, true, {0, 0, 9, 1, 0, 40, 2}, 3},
        {"translucent rows seen before a run come back after it", 51, 90, false, {3, 0, 20}, 2},
        {"a very wide row", 30001, 4, true, {2}},
        {"large noise", 1500, 1100, true, {}},
    };
    for (auto compression : compressions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (compression == gfx::PngCompression::Fast ? ", fast" : ", small"));
            auto picture = gfx::Image::create(c.width, c.height);
            fillRows(*picture, c.runs, c.opaque, c.pool);
            Bytes file = writeAndRead(*picture, compression);
            ASSERT_FALSE(file.empty());

            int width = 0, height = 0;
            auto cairoPixels = decodeWithCairo(file, width, height);
            ASSERT_EQ(width, c.width);
            ASSERT_EQ(height, c.height);
            EXPECT_TRUE(std::equal(cairoPixels.begin(), cairoPixels.end(), picture->data()));

            bool hasAlpha = true;
            std::string error;
            Bytes rgba = decodeWithLibpng(file, hasAlpha, error);
            ASSERT_EQ(rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4) << error;
            EXPECT_EQ(error, "");
            EXPECT_EQ(hasAlpha, !c.opaque) << "opaque pictures are written without alpha";
            int mismatches = 0;
            for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
                const std::uint8_t* p = &rgba[i * 4];
                if (premultiplied(p[3], p[0], p[1], p[2]) != picture->data()[i])
                    ++mismatches;
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

// A picture with translucent pixels only in its last row, below many opaque ones, is still
// written with alpha.
TEST(PngRoundTrip, ALateTranslucentRowMakesTheWholePictureRgba) {
    auto picture = gfx::Image::create(40, 100);
    std::fill(picture->data(), picture->data() + 40 * 100, 0xFF204060u);
    picture->data()[40 * 99 + 39] = 0x80402010u;
    for (auto compression : compressions) {
        Bytes file = writeAndRead(*picture, compression);
        int width = 0, height = 0;
        auto pixels = decodeWithCairo(file, width, height);
        ASSERT_EQ(pixels.size(), 40u * 100);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), picture->data()));
        bool hasAlpha = false;
        std::string error;
        decodeWithLibpng(file, hasAlpha, error);
        EXPECT_TRUE(hasAlpha);
    }
}

}  // namespace
