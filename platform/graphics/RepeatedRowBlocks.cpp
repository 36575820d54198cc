#include "platform/graphics/RepeatedRowBlocks.h"

#include <zlib.h>

namespace gfx {

namespace {

constexpr std::uint8_t kFilterUp = 2;
// The most raw bytes one block holds: 64 rows of a 2x phone screen, and only a row or two of a
// very wide picture. Past some 1,000 to 1 deflate gains nothing from longer blocks.
constexpr std::size_t kMostBlockBytes = 256 * 1024;
constexpr int kMostLog2Rows = 6;

// Raw deflate of `raw`, ended by a sync flush: byte-aligned, not final, self-contained.
bool deflateAlone(const std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // A sync flush adds an empty stored block (at most 6 bytes) past the bound.
    out.resize(deflateBound(&stream, raw.size()) + 16);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_SYNC_FLUSH);
    bool ok = status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return ok;
}

}  // namespace

const std::vector<const RepeatedRowBlocks::Block*>& RepeatedRowBlocks::blocksFor(
    std::size_t rowBytes, long rows) {
    if (rowBytes != rowBytes_) {
        rowBytes_ = rowBytes;
        largestLog2_ = 0;
        while (largestLog2_ < kMostLog2Rows && (rowBytes << (largestLog2_ + 1)) <= kMostBlockBytes)
            ++largestLog2_;
        blocks_.assign(largestLog2_ + 1, Block{});
    }
    run_.clear();
    const long largest = 1L << largestLog2_;
    for (; rows >= largest; rows -= largest)
        run_.push_back(block(largestLog2_));
    for (int log2 = largestLog2_ - 1; log2 >= 0; --log2) {
        if (rows & (1L << log2))
            run_.push_back(block(log2));
    }
    for (const Block* b : run_) {
        if (!b) {
            run_.clear();
            break;
        }
    }
    return run_;
}

const RepeatedRowBlocks::Block* RepeatedRowBlocks::block(int log2Rows) {
    Block& b = blocks_[log2Rows];
    if (!b.deflated.empty())
        return &b;
    const std::size_t rows = std::size_t{1} << log2Rows;
    std::vector<std::uint8_t> raw(rows * rowBytes_, 0);
    for (std::size_t row = 0; row < rows; ++row)
        raw[row * rowBytes_] = kFilterUp;
    if (!deflateAlone(raw, b.deflated)) {
        b.deflated.clear();
        return nullptr;
    }
    b.adler = static_cast<std::uint32_t>(adler32_z(1, raw.data(), raw.size()));
    b.rawLength = raw.size();
    return &b;
}

}  // namespace gfx
