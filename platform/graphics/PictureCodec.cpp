/*
 * Builds stb_image for PNG and JPEG and routes its allocations through wrappers that count them in
 * a per-thread tally. Each wrapper stores the caller's size in a 16-byte header in front of the
 * pointer it returns, so frees and reallocs know what to subtract. decodeRgba first refuses bytes
 * that fail the JPEG table check and swaps in a PNG without empty leading data chunks. It then
 * resets the tally with the caller's ceiling and decodes; lastPeak reports the peak that decoding
 * reached.
 */
#include "platform/graphics/PictureCodec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/JpegScans.h"
#include "platform/graphics/PngChunks.h"

namespace {

// What the decoding running on this thread holds, and the most it may.
struct DecoderMemory {
    std::size_t held = 0;
    std::size_t peak = 0;
    std::size_t ceiling = SIZE_MAX;
};
// Per thread, so decodings on different threads keep separate counts and ceilings.
thread_local DecoderMemory memory;

// Each block starts with its size, so that a free knows what it gives back; 16 bytes keep the
// caller's part as aligned as malloc's.
constexpr std::size_t kHeader = 16;

bool fits(std::size_t more) {
    // Checked without adding, so a huge request cannot wrap. With ceiling 100 and held 90, a
    // request of 20 fails because 20 > 10.
    return memory.held <= memory.ceiling && more <= memory.ceiling - memory.held;
}

void holdMore(std::size_t bytes) {
    memory.held += bytes;
    memory.peak = std::max(memory.peak, memory.held);
}

void holdLess(std::size_t bytes) {
    // Clamped at zero: decodeRgba resets held, so a block allocated before that reset and freed
    // after it would otherwise wrap the count.
    memory.held -= std::min(memory.held, bytes);
}

std::size_t sizeOf(void* block) {
    std::size_t size;
    std::memcpy(&size, static_cast<unsigned char*>(block) - kHeader, sizeof size);
    return size;
}

void* countedMalloc(std::size_t size) {
    // The second test keeps size + kHeader from wrapping into a small allocation.
    if (!fits(size) || size > SIZE_MAX - kHeader)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    holdMore(size);
    return block + kHeader;
}

void countedFree(void* p) {
    if (!p)
        return;
    holdLess(sizeOf(p));
    std::free(static_cast<unsigned char*>(p) - kHeader);
}

void* countedRealloc(void* p, std::size_t size) {
    if (!p)
        return countedMalloc(size);
    const std::size_t old = sizeOf(p);
    // Only growth is checked against the ceiling; the count lets a block shrink whatever the
    // ceiling.
    if ((size > old && !fits(size - old)) || size > SIZE_MAX - kHeader)
        return nullptr;
    auto* block = static_cast<unsigned char*>(
        std::realloc(static_cast<unsigned char*>(p) - kHeader, size + kHeader));
    // A failed realloc leaves the old block and its header in place, so the counts stay as they
    // were.
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    holdLess(old);
    holdMore(size);
    return block + kHeader;
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
// Every block stb allocates or frees, including the pixels stbi_image_free releases, carries the
// size header.
#define STBI_MALLOC(size) countedMalloc(size)
#define STBI_REALLOC(p, size) countedRealloc(p, size)
#define STBI_FREE(p) countedFree(p)
#include <stb_image.h>

namespace gfx {

void PictureCodec::FreeRgba::operator()(unsigned char* rgba) const {
    stbi_image_free(rgba);
}

namespace {

// Reading the header already builds the tables that come before the frame.
bool fitsDecoder(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so longer inputs are refused before the cast.
    return !bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
           jpegTablesFitDecoder(bytes);
}

}  // namespace

std::optional<PictureCodec::Size> PictureCodec::info(std::span<const std::uint8_t> bytes) {
    if (!fitsDecoder(bytes))
        return std::nullopt;
    Size size;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width,
                               &size.height, &channels))
        return std::nullopt;
    return size;
}

PictureCodec::Rgba PictureCodec::decodeRgba(std::span<const std::uint8_t> bytes,
                                            std::size_t ceiling, Size& size) {
    size = {};
    if (!fitsDecoder(bytes))
        return nullptr;
    // The copy lives until the function returns, so bytes stays valid through the decoding.
    const std::optional<std::vector<std::uint8_t>> withoutEmpty = pngWithoutEmptyLeadingData(bytes);
    if (withoutEmpty)
        bytes = *withoutEmpty;
    // Each decoding starts with nothing held and a zero peak, under the caller's ceiling.
    memory = {0, 0, ceiling};
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the source holds; channels receives the source's
    // own count.
    Rgba rgba(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width,
                                    &size.height, &channels, 4));
    // What is handed back is freed later, outside this count.
    memory.ceiling = SIZE_MAX;
    if (!rgba)
        size = {};
    return rgba;
}

std::size_t PictureCodec::lastPeak() {
    return memory.peak;
}

}  // namespace gfx
