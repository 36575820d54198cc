#pragma once

// Baseline JPEGs of one grey component, written segment by segment, so that a test can shape
// their Huffman tables: how many codes a table declares, where it comes, which tables a scan
// codes with. Every block carries its DC difference and an end of block.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/graphics/ProgressiveJpeg.h"

namespace gfxtest {

using JpegBytes = std::vector<std::uint8_t>;

struct HuffmanTable {
    int tableClass;           // 0 DC, 1 AC
    int id;                   // 0 to 3
    std::vector<int> counts;  // codes of each length, 1 to 16 bits
    std::vector<int> symbols;
};

// Symbol i gets the code of i ones and a zero, as in the progressive pictures.
inline HuffmanTable simpleTable(int tableClass, int id, const std::vector<int>& symbols) {
    HuffmanTable table{tableClass, id, std::vector<int>(16, 0), symbols};
    for (std::size_t i = 0; i < symbols.size(); ++i)
        table.counts[i] = 1;
    return table;
}

// The DC sizes 0 to 15, and an AC table of the end of block alone.
inline HuffmanTable dcSizesTable(int id = 0) {
    return simpleTable(0, id, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
}
inline HuffmanTable endOfBlockTable(int id = 0) {
    return simpleTable(1, id, {0x00});
}

inline JpegBytes joinJpeg(std::initializer_list<JpegBytes> parts) {
    JpegBytes out;
    for (const JpegBytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline JpegBytes jpegStart() {
    return {0xFF, 0xD8};
}
inline JpegBytes jpegEnd() {
    return {0xFF, 0xD9};
}

// Quantisation table 0, all ones (or all `value`, in 16 bits when it needs them).
inline JpegBytes jpegQuantisation(int value = 1) {
    JpegBytes out, body{static_cast<std::uint8_t>(value > 255 ? 0x10 : 0x00)};
    for (int i = 0; i < 64; ++i) {
        if (value > 255)
            body.push_back(static_cast<std::uint8_t>(value >> 8));
        body.push_back(static_cast<std::uint8_t>(value));
    }
    jpegdetail::segment(out, 0xDB, body);
    return out;
}

// A w by h frame of one component (id 1, not subsampled, quantisation table 0).
inline JpegBytes jpegFrame(int w, int h, std::uint8_t marker = 0xC0) {
    JpegBytes out, body{8};
    jpegdetail::put16(body, h);
    jpegdetail::put16(body, w);
    body.insert(body.end(), {1, 1, 0x11, 0});
    jpegdetail::segment(out, marker, body);
    return out;
}

// One segment defining these tables, as declared: the counts are written whatever they sum to.
inline JpegBytes jpegTables(const std::vector<HuffmanTable>& tables) {
    JpegBytes out, body;
    for (const HuffmanTable& t : tables) {
        body.push_back(static_cast<std::uint8_t>(t.tableClass << 4 | t.id));
        for (int c : t.counts)
            body.push_back(static_cast<std::uint8_t>(c));
        for (int s : t.symbols)
            body.push_back(static_cast<std::uint8_t>(s));
    }
    jpegdetail::segment(out, 0xC4, body);
    return out;
}

namespace jpegdetail {

// The canonical code of a symbol in a table, as bits and their count; 0 bits when absent.
inline std::pair<std::uint32_t, int> codeOf(const HuffmanTable& table, int symbol) {
    std::uint32_t code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= 16; ++length, code <<= 1)
        for (int i = 0; i < table.counts[length - 1]; ++i, ++k, ++code)
            if (k < table.symbols.size() && table.symbols[k] == symbol)
                return {code, length};
    return {0, 0};
}

}  // namespace jpegdetail

// A baseline scan of component 1 coded with these tables (which need not have been defined),
// one block per DC difference: the difference, then the end of block.
inline JpegBytes jpegScan(const HuffmanTable& dc, const HuffmanTable& ac,
                          const std::vector<int>& dcDiffs) {
    using namespace jpegdetail;
    JpegBytes out;
    segment(out, 0xDA, {1, 1, static_cast<std::uint8_t>(dc.id << 4 | ac.id), 0, 63, 0});
    BitWriter bits(out);
    auto put = [&bits](std::pair<std::uint32_t, int> code) { bits.put(code.first, code.second); };
    for (int diff : dcDiffs) {
        const int size = category(diff);
        put(codeOf(dc, size));
        if (size > 0)
            bits.put(static_cast<std::uint32_t>(diff < 0 ? diff + (1 << size) - 1 : diff), size);
        put(codeOf(ac, 0x00));
    }
    bits.finish();
    return out;
}

// A whole grey picture of w by h whose blocks are all mid-grey.
inline JpegBytes greyBaselineJpeg(int w, int h) {
    const HuffmanTable dc = dcSizesTable(), ac = endOfBlockTable();
    const int blocks = ((w + 7) / 8) * ((h + 7) / 8);
    return joinJpeg({jpegStart(), jpegQuantisation(), jpegFrame(w, h), jpegTables({dc, ac}),
                     jpegScan(dc, ac, std::vector<int>(blocks, 0)), jpegEnd()});
}

}  // namespace gfxtest
