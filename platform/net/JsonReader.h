#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

// Reads a JSON text into a value with RapidJSON's event parser, building the nlohmann value in
// place (JsonValueBuilder). It accepts and refuses what nlohmann's own strict parser does, and
// builds the same value: a leading UTF-8 byte-order mark is skipped, a NUL byte after the value
// ends the text, strings must be well-formed UTF-8 with paired \u surrogates, an integer that
// fits is kept as one (unsigned unless negative) and any other number is a double that must be
// finite, and the last of two equal keys wins.
//
// The text is untrusted: nothing is read past its end, and containers nested deeper than
// maxDepth are refused as soon as they open.
class JsonReader {
  public:
    JsonReader(std::string_view text, std::size_t maxDepth);

    // The whole text as one value; false when it is not JSON or nests too deep (value is then
    // left partly built).
    bool read(nlohmann::json& value);

  private:
    std::string_view text_;
    std::size_t maxDepth_;
};

}  // namespace net
