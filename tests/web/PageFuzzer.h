#pragma once

#include <cstddef>
#include <cstdint>

namespace webfuzz {

// One round: the bytes up to the first NUL are a page, the rest a script run on it. The page is
// parsed, laid out, painted, read as text and tapped; its scripts and handlers run.
void fuzzPage(const std::uint8_t* data, std::size_t size);

}  // namespace webfuzz
