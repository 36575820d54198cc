#include "platform/graphics/FastPngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate, 32 KB window, fastest level; the check bits make it a multiple of 31.
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kColourRgb = 2, kColourRgba = 6;
// A hash table of 16K entries rather than zlib's usual 32K: the same files from screens, and
// less to clear at each of the flushes around repeated rows.
constexpr int kMemLevel = 7;
// The longest chunk a PNG may have.
constexpr std::size_t kMostChunkBytes = 0x7FFFFFFF;
// Rows are gathered up to this many bytes before each call to deflate.
constexpr std::size_t kRowsBytes = 64 * 1024;

void putBigEndian(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

// Opaque pixels as RGB bytes; false when one of them is not opaque after all. Writes one byte
// past the row (each pixel is stored as four bytes, the next pixel overwriting the fourth).
bool opaqueRow(const std::uint32_t* px, int width, std::uint8_t* out) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = px[x];
        all &= p;
        std::uint8_t* rgb = out + 3 * static_cast<std::size_t>(x);
        if constexpr (std::endian::native == std::endian::little) {
            // 0xAARRGGBB byte-swapped and shifted is R, G, B, 0 in memory: one store.
            std::uint32_t word = __builtin_bswap32(p) >> 8;
            std::memcpy(rgb, &word, 4);
        } else {
            rgb[0] = static_cast<std::uint8_t>(p >> 16);
            rgb[1] = static_cast<std::uint8_t>(p >> 8);
            rgb[2] = static_cast<std::uint8_t>(p);
        }
    }
    return (all >> 24) == 0xFF;
}

// Premultiplied ARGB to straight RGBA, rounded to nearest.
void translucentRow(const std::uint32_t* px, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = px[x];
        std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a != 0xFF) {
            auto un = [a](std::uint32_t c) {
                return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
            };
            r = un(r);
            g = un(g);
            b = un(b);
        }
        out[0] = static_cast<std::uint8_t>(r);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(b);
        out[3] = static_cast<std::uint8_t>(a);
        out += 4;
    }
}

}  // namespace

struct FastPngEncoder::Stream {
    z_stream z{};
    bool ready = false;
    ~Stream() {
        if (ready)
            deflateEnd(&z);
    }
};

FastPngEncoder::FastPngEncoder() : stream_(std::make_unique<Stream>()) {}

FastPngEncoder::~FastPngEncoder() = default;

const std::vector<std::uint8_t>& FastPngEncoder::encode(const Image& image) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return empty_;
    if (!stream_->ready) {
        // Raw deflate: the zlib header and check are written here, as the spliced blocks need.
        if (deflateInit2(&stream_->z, 1, Z_DEFLATED, -15, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            return empty_;
        stream_->ready = true;
    }
    Outcome outcome = encodeAs(image, true);
    if (outcome == Outcome::Translucent)
        outcome = encodeAs(image, false);
    if (outcome != Outcome::Done) {
        // The stream may be left mid-picture: start afresh next time.
        deflateEnd(&stream_->z);
        stream_->ready = false;
        return empty_;
    }
    // The caller reads the file as the vector; its unused tail is dropped, its capacity kept.
    file_.resize(fileSize_);
    return file_;
}

FastPngEncoder::Outcome FastPngEncoder::encodeAs(const Image& image, bool opaque) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const std::size_t bytesPerPixel = opaque ? 3 : 4;
    const std::size_t rowBytes = 1 + bytesPerPixel * static_cast<std::size_t>(width);
    rowBytes_ = rowBytes;
    if (deflateReset(&stream_->z) != Z_OK)
        return Outcome::Failed;
    file_.resize(file_.capacity());
    fileSize_ = 0;
    rowsSize_ = 0;
    adler_ = 1;
    if (rows_.size() < std::max(kRowsBytes, rowBytes + 1))
        rows_.resize(std::max(kRowsBytes, rowBytes + 1));

    append(kSignature, sizeof kSignature);
    std::uint8_t header[13];
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = opaque ? kColourRgb : kColourRgba;
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, not interlaced
    appendChunk("IHDR", header, sizeof header);
    // One IDAT chunk; its length is known at the end.
    const std::size_t idatStart = fileSize_;
    append("\0\0\0\0IDAT", 8);
    append(kZlibHeader, sizeof kZlibHeader);

    long repeats = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* px = image.data() + static_cast<std::size_t>(y) * width;
        if (y > 0 && std::memcmp(px, px - width, static_cast<std::size_t>(width) * 4) == 0) {
            ++repeats;
            continue;
        }
        if (repeats > 0) {
            if (!spliceRepeats(repeats))
                return Outcome::Failed;
            repeats = 0;
        }
        // One spare byte for the row writer's last store.
        if (rowsSize_ + rowBytes + 1 > rows_.size() && !deflateRows(Z_NO_FLUSH))
            return Outcome::Failed;
        std::uint8_t* out = rows_.data() + rowsSize_;
        out[0] = kFilterNone;
        if (!opaque)
            translucentRow(px, width, out + 1);
        else if (!opaqueRow(px, width, out + 1))
            return Outcome::Translucent;
        rowsSize_ += rowBytes;
    }
    if (repeats > 0 && !spliceRepeats(repeats))
        return Outcome::Failed;
    if (!deflateRows(Z_FINISH))
        return Outcome::Failed;
    std::uint8_t check[4];
    putBigEndian(check, adler_);
    append(check, sizeof check);

    const std::size_t idatLength = fileSize_ - idatStart - 8;
    if (idatLength > kMostChunkBytes)
        return Outcome::Failed;
    putBigEndian(file_.data() + idatStart, static_cast<std::uint32_t>(idatLength));
    std::uint32_t crc =
        static_cast<std::uint32_t>(crc32_z(0, file_.data() + idatStart + 4, idatLength + 4));
    std::uint8_t crcBytes[4];
    putBigEndian(crcBytes, crc);
    append(crcBytes, sizeof crcBytes);
    appendChunk("IEND", nullptr, 0);
    return Outcome::Done;
}

bool FastPngEncoder::deflateRows(int flush) {
    z_stream& z = stream_->z;
    adler_ = static_cast<std::uint32_t>(adler32_z(adler_, rows_.data(), rowsSize_));
    z.next_in = rows_.data();
    z.avail_in = static_cast<uInt>(rowsSize_);
    for (;;) {
        // Room for the rows hardly compressed, and for the flush's few bytes.
        std::size_t want = z.avail_in + z.avail_in / 64 + 64;
        z.next_out = room(want);
        z.avail_out = static_cast<uInt>(want);
        int status = deflate(&z, flush);
        fileSize_ += want - z.avail_out;
        if (status == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
            break;
        if (status == Z_BUF_ERROR && z.avail_out > 0)
            return false;
    }
    rowsSize_ = 0;
    return true;
}

bool FastPngEncoder::spliceRepeats(long rows) {
    // A full flush ends the stream's block and forgets its window: what follows the spliced
    // blocks never refers back past them to bytes that the reader's window no longer has there.
    if (!deflateRows(Z_FULL_FLUSH))
        return false;
    const auto& blocks = repeats_.blocksFor(rowBytes_, rows);
    if (blocks.empty())
        return false;
    for (const auto* block : blocks) {
        append(block->deflated.data(), block->deflated.size());
        adler_ = static_cast<std::uint32_t>(
            adler32_combine(adler_, block->adler, static_cast<z_off_t>(block->rawLength)));
    }
    return true;
}

std::uint8_t* FastPngEncoder::room(std::size_t n) {
    if (fileSize_ + n > file_.size())
        file_.resize(std::max(file_.size() * 2, fileSize_ + n));
    return file_.data() + fileSize_;
}

void FastPngEncoder::append(const void* bytes, std::size_t n) {
    std::memcpy(room(n), bytes, n);
    fileSize_ += n;
}

void FastPngEncoder::appendChunk(const char* type, const std::uint8_t* data, std::size_t n) {
    std::uint8_t length[4];
    putBigEndian(length, static_cast<std::uint32_t>(n));
    append(length, 4);
    const std::size_t start = fileSize_;
    append(type, 4);
    if (n > 0)
        append(data, n);
    std::uint8_t crc[4];
    putBigEndian(crc, static_cast<std::uint32_t>(crc32_z(0, file_.data() + start, n + 4)));
    append(crc, 4);
}

}  // namespace gfx
