#pragma once

// What the JSON library's own parser makes of a text, to hold our reader against, and a
// comparison stricter than the library's equality.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace jsonref {

// The library's strict parse, refusing containers nested deeper than maxDepth as they open;
// discarded when the text is refused.
nlohmann::json parseWithLibrary(std::string_view text, std::size_t maxDepth);

// Same types all the way down (an unsigned 1 is not an integer 1, nor 0.0 a -0.0), same values.
bool identical(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace jsonref
