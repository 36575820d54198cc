#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/RepeatedRowBlocks.h"

namespace gfx {

// PNG bytes of a picture written often (a screen after every simulator command), cheaply:
// the rows that differ from the row above go through a quick deflate; the runs of rows that
// repeat it (most of a screen) are spliced in as ready-made blocks. RGB when every pixel is
// opaque, else RGBA. Keeps its buffers and zlib state from picture to picture.
class FastPngEncoder {
  public:
    FastPngEncoder();
    ~FastPngEncoder();
    FastPngEncoder(const FastPngEncoder&) = delete;
    FastPngEncoder& operator=(const FastPngEncoder&) = delete;

    // The whole file, valid until the next call; empty for an empty picture or when zlib fails.
    const std::vector<std::uint8_t>& encode(const Image& image);

  private:
    enum class Outcome { Done, Translucent, Failed };
    struct Stream;

    Outcome encodeAs(const Image& image, bool opaque);
    // Deflates the rows gathered so far with the flush given.
    bool deflateRows(int flush);
    bool spliceRepeats(long rows);
    // `n` more writable bytes at the end of the file.
    std::uint8_t* room(std::size_t n);
    void append(const void* bytes, std::size_t n);
    void appendChunk(const char* type, const std::uint8_t* data, std::size_t n);

    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> file_;  // its first fileSize_ bytes are the file
    std::size_t fileSize_ = 0;
    std::vector<std::uint8_t> rows_;  // filtered rows waiting for deflate
    std::size_t rowsSize_ = 0;
    std::size_t rowBytes_ = 0;  // of the picture being encoded, filter byte included
    std::uint32_t adler_ = 1;   // of every filtered byte so far
    RepeatedRowBlocks repeats_;
    std::vector<std::uint8_t> empty_;
};

}  // namespace gfx
