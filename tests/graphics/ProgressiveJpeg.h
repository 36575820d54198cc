#pragma once

// Progressive JPEGs of one flat colour, written marker by marker so that a test can shape their
// scans: the usual script of ten scans, or as many nearly empty ones as it likes. Every block
// has only its DC coefficient, so each AC scan is a run of empty blocks: a few bytes.

#include <cstdint>
#include <vector>

namespace gfxtest {

struct JpegScan {
    std::vector<int> components;  // indexes into the picture's components
    int ss, se, ah, al;           // spectral band and successive approximation
};

namespace jpegdetail {

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>(byte_ << 1 | ((bits >> i) & 1u));
            if (++filled_ == 8)
                flush();
        }
    }
    // Pads the last byte with ones, as the format asks.
    void finish() {
        while (filled_ != 0)
            put(1, 1);
    }

  private:
    void flush() {
        out_.push_back(byte_);
        if (byte_ == 0xFF)
            out_.push_back(0x00);
        byte_ = 0;
        filled_ = 0;
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

inline void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void segment(std::vector<std::uint8_t>& out, std::uint8_t marker,
                    const std::vector<std::uint8_t>& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    put16(out, static_cast<int>(body.size()) + 2);
    out.insert(out.end(), body.begin(), body.end());
}

// Symbol i of a table gets the code of i ones and a zero (i + 1 bits).
inline void putSymbol(BitWriter& bits, int index) {
    bits.put(((1u << index) - 1u) << 1, index + 1);
}

inline std::vector<std::uint8_t> tableBody(int tableClass, const std::vector<int>& symbols) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(tableClass << 4)};
    for (int length = 1; length <= 16; ++length)
        body.push_back(length <= static_cast<int>(symbols.size()) ? 1 : 0);
    for (int s : symbols)
        body.push_back(static_cast<std::uint8_t>(s));
    return body;
}

inline int category(int value) {
    int magnitude = value < 0 ? -value : value, c = 0;
    while (magnitude >> c)
        ++c;
    return c;
}

}  // namespace jpegdetail

// A w by h picture whose components (1 or 3, not subsampled; 3 are Y, Cb and Cr) hold the
// given values, coded with the scans given.
inline std::vector<std::uint8_t> progressiveJpeg(int w, int h, const std::vector<int>& values,
                                                 const std::vector<JpegScan>& scans) {
    using namespace jpegdetail;
    const int blocks = ((w + 7) / 8) * ((h + 7) / 8);
    const int n = static_cast<int>(values.size());
    std::vector<int> dc;  // quantised by one: the DC of a flat block is 8 * (value - 128)
    for (int v : values)
        dc.push_back(8 * (v - 128));
    std::vector<int> dcSymbols;  // a difference's size category, 0 to 11
    for (int c = 0; c <= 11; ++c)
        dcSymbols.push_back(c);
    std::vector<int> acSymbols;  // EOBRUN codes: runs of 2^r to 2^(r+1) - 1 empty blocks
    for (int r = 0; r <= 14; ++r)
        acSymbols.push_back(r << 4);

    std::vector<std::uint8_t> out{0xFF, 0xD8};
    std::vector<std::uint8_t> quant{0};
    quant.resize(65, 1);
    segment(out, 0xDB, quant);
    std::vector<std::uint8_t> frame{8};
    put16(frame, h);
    put16(frame, w);
    frame.push_back(static_cast<std::uint8_t>(n));
    for (int c = 0; c < n; ++c)
        frame.insert(frame.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
    segment(out, 0xC2, frame);
    std::vector<std::uint8_t> tables = tableBody(0, dcSymbols);
    std::vector<std::uint8_t> ac = tableBody(1, acSymbols);
    tables.insert(tables.end(), ac.begin(), ac.end());
    segment(out, 0xC4, tables);

    for (const JpegScan& scan : scans) {
        std::vector<std::uint8_t> header{static_cast<std::uint8_t>(scan.components.size())};
        for (int c : scan.components)
            header.insert(header.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
        header.insert(header.end(),
                      {static_cast<std::uint8_t>(scan.ss), static_cast<std::uint8_t>(scan.se),
                       static_cast<std::uint8_t>(scan.ah << 4 | scan.al)});
        segment(out, 0xDA, header);
        BitWriter bits(out);
        if (scan.ss == 0) {
            // DC, block by block in each component: the first value as a difference, then none;
            // a refinement sends one raw bit.
            for (int b = 0; b < blocks; ++b) {
                for (int c : scan.components) {
                    int value = b == 0 ? dc[c] >> scan.al : 0;
                    if (scan.ah != 0) {
                        bits.put(static_cast<std::uint32_t>(dc[c] >> scan.al) & 1u, 1);
                        continue;
                    }
                    int cat = category(value);
                    putSymbol(bits, cat);
                    if (cat > 0)
                        bits.put(
                            static_cast<std::uint32_t>(value < 0 ? value + (1 << cat) - 1 : value),
                            cat);
                }
            }
        } else {
            for (int left = blocks; left > 0;) {
                int r = 0;
                while (r < 14 && (2 << r) <= left)
                    ++r;
                int run = left < (2 << r) - 1 ? left : (2 << r) - 1;
                putSymbol(bits, r);
                bits.put(static_cast<std::uint32_t>(run - (1 << r)), r);
                left -= run;
            }
        }
        bits.finish();
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The usual script: ten scans for three components, six for one.
inline std::vector<JpegScan> usualScanScript(int components) {
    if (components == 1)
        return {{{0}, 0, 0, 0, 1},  {{0}, 1, 5, 0, 2}, {{0}, 6, 63, 0, 2},
                {{0}, 1, 63, 2, 1}, {{0}, 0, 0, 1, 0}, {{0}, 1, 63, 1, 0}};
    return {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2},  {{2}, 1, 63, 0, 1},
            {{1}, 1, 63, 0, 1},      {{0}, 6, 63, 0, 2}, {{0}, 1, 63, 2, 1},
            {{0, 1, 2}, 0, 0, 1, 0}, {{2}, 1, 63, 1, 0}, {{1}, 1, 63, 1, 0},
            {{0}, 1, 63, 1, 0}};
}

// The usual script followed by empty refinements of the first component, up to `count` scans.
inline std::vector<JpegScan> manyScanScript(int components, int count) {
    std::vector<JpegScan> scans = usualScanScript(components);
    while (static_cast<int>(scans.size()) < count)
        scans.push_back({{0}, 1, 63, 1, 0});
    return scans;
}

}  // namespace gfxtest
