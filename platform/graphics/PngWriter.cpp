#include "platform/graphics/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// The two compressions differ only in these.
struct Settings {
    int level;
    int filters;
    int memLevel;
};

Settings settingsFor(PngCompression compression) {
    if (compression == PngCompression::Fast) {
        // Level 1 without row filters: the flat colours of a screen pack well by deflate alone,
        // at a fraction of the default's time. zlib's smaller tables at memory level 5 stay in
        // cache: about a tenth quicker on a screen than its default 8, and no larger.
        return {1, PNG_FILTER_NONE, 5};
    }
    return {Z_DEFAULT_COMPRESSION, PNG_ALL_FILTERS, 8};
}

// Alpha of every pixel ANDed: no early exit, so the loop stays cheap.
bool isOpaque(const Image& image) {
    const std::uint32_t* px = image.data();
    const std::size_t count = static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight();
    std::uint32_t all = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        all &= px[i];
    return (all >> 24) == 0xFF;
}

// Each pixel is stored as four bytes, RGB and a spare one the next pixel overwrites: `out`
// needs one byte past the row.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");
void toRgb(const std::uint32_t* px, int width, png_byte* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        const std::uint32_t rgb = __builtin_bswap32(px[x]) >> 8;
        std::memcpy(out, &rgb, 4);
    }
}

// Premultiplied ARGB to straight RGBA.
void toRgba(const std::uint32_t* px, int width, png_byte* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t p = px[x];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a != 0xFF) {
            auto un = [a](std::uint32_t c) {
                return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
            };
            r = un(r);
            g = un(g);
            b = un(b);
        }
        out[0] = static_cast<png_byte>(r);
        out[1] = static_cast<png_byte>(g);
        out[2] = static_cast<png_byte>(b);
        out[3] = static_cast<png_byte>(a);
    }
}

// libpng reports errors by longjmp: only plain data lives in this frame past setjmp.
bool encode(std::FILE* file, const Image& image, Settings settings, std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool opaque = isOpaque(image);
    const int width = image.pixelWidth(), height = image.pixelHeight();
    png_init_io(png, file);
    png_set_compression_level(png, settings.level);
    png_set_compression_mem_level(png, settings.memLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    row.resize(static_cast<std::size_t>(width) * (opaque ? 3 : 4) + 1);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* px = image.data() + static_cast<std::size_t>(y) * width;
        if (opaque)
            toRgb(px, width, row.data());
        else
            toRgba(px, width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePngFile(const Image& image, const std::string& path, PngCompression compression) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return false;
    // Each thread keeps its row: the next picture is most often the same size.
    thread_local std::vector<png_byte> row;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = encode(file, image, settingsFor(compression), row);
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

}  // namespace gfx
