#include "platform/graphics/JpegScans.h"

#include <cstddef>

namespace gfx {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool isRestart(std::uint8_t code) {
    return code >= 0xD0 && code <= 0xD7;
}

// Markers that stand alone, without a length and a segment.
bool standsAlone(std::uint8_t code) {
    return code == 0x00 || code == 0x01 || isRestart(code) || code == kStartOfImage;
}

// From inside a scan's coded data to the marker that ends it: a 0xFF that is neither a stuffed
// zero nor a restart. Returns where that marker's 0xFF is, or the end.
std::size_t endOfCodedData(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::size_t n = bytes.size();
    while (at < n) {
        if (bytes[at] != kMarkerStart) {
            ++at;
            continue;
        }
        std::size_t next = at + 1;
        while (next < n && bytes[next] == kMarkerStart)
            ++next;  // fill bytes
        if (next < n && (bytes[next] == 0x00 || isRestart(bytes[next]))) {
            at = next + 1;
            continue;
        }
        return next - 1;
    }
    return n;
}

}  // namespace

int jpegScanCount(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    // The start marker may follow fill bytes, as any marker may: decoders skip them.
    std::size_t at = 0;
    if (n == 0 || bytes[0] != kMarkerStart)
        return 0;
    while (at < n && bytes[at] == kMarkerStart)
        ++at;
    if (at >= n || bytes[at] != kStartOfImage)
        return 0;
    ++at;
    int scans = 0;
    while (at < n) {
        if (bytes[at] != kMarkerStart) {
            ++at;  // padding between segments
            continue;
        }
        while (at < n && bytes[at] == kMarkerStart)
            ++at;
        if (at >= n)
            break;
        const std::uint8_t code = bytes[at++];
        if (code == kEndOfImage)
            break;
        if (standsAlone(code))
            continue;
        if (at + 2 > n)
            break;
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
        at += length < 2 ? 2 : length;
        if (code == kStartOfScan) {
            ++scans;
            at = endOfCodedData(bytes, at);
        }
    }
    return scans;
}

}  // namespace gfx
