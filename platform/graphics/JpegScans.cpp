#include "platform/graphics/JpegScans.h"

#include <cstddef>

namespace gfx {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::uint8_t kProgressiveFrame = 0xC2;
// The packaged decoder looks codes of up to this many bits up in one step.
constexpr int kQuickBits = 9;

bool isRestart(std::uint8_t code) {
    return code >= 0xD0 && code <= 0xD7;
}

// The frames the decoder reads: baseline, extended and progressive.
bool isJpegFrame(std::uint8_t code) {
    return code == 0xC0 || code == 0xC1 || code == kProgressiveFrame;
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

// Calls visit(code, at) for every marker that has a segment, up to the end-of-image, `at` where
// its length begins; stops early when visit returns false. Returns false when it was stopped.
template <class Visit>
bool walkSegments(std::span<const std::uint8_t> bytes, Visit visit) {
    const std::size_t n = bytes.size();
    // The start marker may follow fill bytes, as any marker may: decoders skip them.
    std::size_t at = 0;
    if (n == 0 || bytes[0] != kMarkerStart)
        return true;
    while (at < n && bytes[at] == kMarkerStart)
        ++at;
    if (at >= n || bytes[at] != kStartOfImage)
        return true;
    ++at;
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
        if (!visit(code, at))
            return false;
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
        at += length < 2 ? 2 : length;
        if (code == kStartOfScan)
            at = endOfCodedData(bytes, at);
    }
    return true;
}

// The tables defined so far and the frame's kind, as the decoder keeps them.
class JpegTableState {
  public:
    explicit JpegTableState(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool visit(std::uint8_t code, std::size_t at) {
        if (isJpegFrame(code) && !framed_) {
            framed_ = true;
            progressive_ = code == kProgressiveFrame;
        }
        if (code == kHuffmanTables)
            return defineTables(at);
        if (code == kStartOfScan)
            return scanTablesDefined(at);
        return true;
    }

  private:
    // The decoder reads past the end, and past the segment, as zeros.
    int byteAt(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

    // Table after table while the segment's length lasts, as the decoder reads them: each one
    // is built from its counts before the length is checked.
    bool defineTables(std::size_t at) {
        long left = (byteAt(at) << 8 | byteAt(at + 1)) - 2;
        at += 2;
        while (left > 0) {
            const int classAndId = byteAt(at);
            const int tableClass = classAndId >> 4, id = classAndId & 15;
            if (tableClass > 1 || id > 3)
                return true;  // refused by the decoder before it builds anything
            int codes = 0, quick = 0;
            for (int length = 1; length <= 16; ++length) {
                codes += byteAt(at + length);
                quick += length <= kQuickBits ? byteAt(at + length) : 0;
            }
            // Its quick lookup marks "none" with the 256th code's index: then that code, if
            // short enough to be looked up there, is found nowhere.
            if (codes > 256 || quick == 256)
                return false;
            defined_[tableClass][id] = true;
            at += 17 + codes;
            left -= 17 + codes;
        }
        return true;
    }

    // A progressive scan codes with the DC table in its first DC pass only, and with the AC
    // table in its AC passes; a sequential one with both.
    bool scanTablesDefined(std::size_t at) {
        const int components = byteAt(at + 2);
        const std::size_t band = at + 3 + 2 * static_cast<std::size_t>(components);
        const bool firstDc = byteAt(band) == 0 && (byteAt(band + 2) >> 4) == 0;
        const bool usesDc = !progressive_ || firstDc;
        const bool usesAc = !progressive_ || byteAt(band) > 0;
        for (int c = 0; c < components; ++c) {
            const int selectors = byteAt(at + 4 + 2 * static_cast<std::size_t>(c));
            if (usesDc && !isDefined(0, selectors >> 4))
                return false;
            if (usesAc && !isDefined(1, selectors & 15))
                return false;
        }
        return true;
    }

    bool isDefined(int tableClass, int id) const { return id < 4 && defined_[tableClass][id]; }

    std::span<const std::uint8_t> bytes_;
    bool defined_[2][4] = {};
    bool framed_ = false;
    bool progressive_ = false;
};

}  // namespace

int jpegScanCount(std::span<const std::uint8_t> bytes) {
    int scans = 0;
    walkSegments(bytes, [&scans](std::uint8_t code, std::size_t) {
        scans += code == kStartOfScan;
        return true;
    });
    return scans;
}

bool jpegTablesFitDecoder(std::span<const std::uint8_t> bytes) {
    JpegTableState state(bytes);
    return walkSegments(
        bytes, [&state](std::uint8_t code, std::size_t at) { return state.visit(code, at); });
}

}  // namespace gfx
