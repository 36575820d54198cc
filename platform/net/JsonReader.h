#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

// Reads a JSON text into a value in one pass over its bytes, building the value in place. It
// accepts and refuses what the JSON library's own strict parser does, and builds the same value:
// a leading UTF-8 byte-order mark is skipped, a NUL byte after the value ends the text, strings
// must be well-formed UTF-8 with paired \u surrogates, an integer that fits is kept as one
// (unsigned unless negative) and any other number is a double that must be finite, and the last
// of two equal keys wins.
//
// The text is untrusted: nothing is read past its end, containers nested deeper than maxDepth
// are refused as soon as they open (so recursion stays within the limit), and each byte is
// looked at a bounded number of times.
class JsonReader {
  public:
    JsonReader(std::string_view text, std::size_t maxDepth);

    // The whole text as one value; false when it is not JSON or nests too deep (value is then
    // left partly built).
    bool read(nlohmann::json& value);

  private:
    bool readValue(nlohmann::json& value, std::size_t depth);
    bool readObject(nlohmann::json& value, std::size_t depth);
    bool readArray(nlohmann::json& value, std::size_t depth);
    bool readString(std::string_view& text);
    bool readEscape(std::string& out);
    bool readUnicodeEscape(std::string& out);
    bool readHex4(unsigned& codePoint);
    bool readNumber(nlohmann::json& value);
    bool readDouble(const char* first, double& out);
    bool readWord(std::string_view word);
    bool skipByteOrderMark();
    void skipWhitespace();
    bool at(char c) const { return p_ != end_ && *p_ == c; }

    const char* p_;
    const char* end_;
    std::size_t maxDepth_;
    std::string scratch_;  // a string whose escapes were replaced, kept for its capacity
    std::string number_;   // a number's text ended by NUL, for the C library's conversion
};

}  // namespace net
