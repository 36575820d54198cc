#include "platform/graphics/PngWriter.h"

#include "platform/graphics/FastPngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace gfx {

namespace {

bool isOpaque(const Image& image) {
    const std::uint32_t* px = image.data();
    std::size_t count = static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight();
    return std::all_of(px, px + count, [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

// One row of premultiplied ARGB as straight RGB or RGBA bytes.
void convertRow(const std::uint32_t* px, int width, bool opaque, png_byte* out) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = px[x];
        std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (opaque) {
            *out++ = static_cast<png_byte>(r);
            *out++ = static_cast<png_byte>(g);
            *out++ = static_cast<png_byte>(b);
            continue;
        }
        if (a != 0xFF) {
            auto un = [a](std::uint32_t c) {
                return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
            };
            r = un(r);
            g = un(g);
            b = un(b);
        }
        *out++ = static_cast<png_byte>(r);
        *out++ = static_cast<png_byte>(g);
        *out++ = static_cast<png_byte>(b);
        *out++ = static_cast<png_byte>(a);
    }
}

// libpng reports errors by longjmp: only plain data lives in this frame past setjmp.
bool encodeSmall(std::FILE* file, const Image& image, std::vector<png_byte>& row) {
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
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    row.resize(static_cast<std::size_t>(width) * (opaque ? 3 : 4));
    for (int y = 0; y < height; ++y) {
        convertRow(image.data() + static_cast<std::size_t>(y) * width, width, opaque, row.data());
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
    // Each thread keeps its encoder: the buffers of a screen are reused by the next one.
    thread_local FastPngEncoder fast;
    const std::vector<std::uint8_t>* bytes = nullptr;
    if (compression == PngCompression::Fast) {
        bytes = &fast.encode(image);
        if (bytes->empty())
            return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok;
    if (bytes) {
        ok = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    } else {
        std::vector<png_byte> row;
        ok = encodeSmall(file, image, row);
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

}  // namespace gfx
