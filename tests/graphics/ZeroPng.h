#pragma once

// PNGs of any depth, colour type and interlacing whose rows are all zero (black; clear where
// there is alpha), written chunk by chunk. Tests of what decoding holds need the picture's
// shape, not its content. The rows are deflated in pieces, so a picture of a hundred megabytes
// of rows is written without ever holding them.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfxtest {

enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

namespace pngdetail {

inline int channelsOf(PngColour colour) {
    switch (colour) {
        case PngColour::Rgb:
            return 3;
        case PngColour::GreyAlpha:
            return 2;
        case PngColour::Rgba:
            return 4;
        default:
            return 1;
    }
}

// The bytes of the filtered rows, a filter byte before each row, pass after pass.
inline std::size_t rowBytes(int w, int h, int bitsPerPixel, bool interlaced) {
    auto pass = [bitsPerPixel](std::size_t x, std::size_t y) {
        return x && y ? y * (1 + (x * bitsPerPixel + 7) / 8) : 0;
    };
    if (!interlaced)
        return pass(w, h);
    const int xorig[] = {0, 4, 0, 2, 0, 1, 0}, yorig[] = {0, 0, 4, 0, 2, 0, 1};
    const int xspc[] = {8, 8, 4, 4, 2, 2, 1}, yspc[] = {8, 8, 8, 4, 4, 2, 2};
    std::size_t total = 0;
    for (int p = 0; p < 7; ++p)
        total +=
            pass((w - xorig[p] + xspc[p] - 1) / xspc[p], (h - yorig[p] + yspc[p] - 1) / yspc[p]);
    return total;
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void chunk(std::vector<std::uint8_t>& out, const char* type,
                  const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

inline std::vector<std::uint8_t> deflatedZeros(std::size_t count) {
    z_stream z{};
    deflateInit(&z, 1);
    std::vector<std::uint8_t> zeros(1 << 16), out, piece(1 << 16);
    for (;;) {
        const std::size_t now = count < zeros.size() ? count : zeros.size();
        count -= now;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(now);
        const int flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            result = deflate(&z, flush);
            out.insert(out.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
        } while (z.avail_out == 0);
        if (result == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    return out;
}

}  // namespace pngdetail

inline std::vector<std::uint8_t> zeroPng(int w, int h, int depth, PngColour colour,
                                         bool interlaced) {
    using namespace pngdetail;
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                   static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk(out, "IHDR", header);
    if (colour == PngColour::Palette)
        chunk(out, "PLTE", {0, 0, 0});
    chunk(out, "IDAT", deflatedZeros(rowBytes(w, h, channelsOf(colour) * depth, interlaced)));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace gfxtest
