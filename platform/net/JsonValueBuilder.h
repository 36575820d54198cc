#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace net {

// Builds a JSON value in place from a parser's events, in document order. The last of two equal
// keys wins, and a container that would nest deeper than maxDepth is refused as it opens, so a
// parser that stops there never recurses past the limit.
class JsonValueBuilder {
  public:
    JsonValueBuilder(nlohmann::json& root, std::size_t maxDepth);

    // Where the next scalar goes: the root, a new array item, or the last key's value.
    nlohmann::json& next();

    // Opens an array or object at next(); false when it would nest too deep.
    bool open(nlohmann::json::value_t type);
    void key(std::string_view name);
    void close() { open_.pop_back(); }

  private:
    nlohmann::json& root_;
    std::size_t maxDepth_;
    std::vector<nlohmann::json*> open_;
    nlohmann::json* member_ = nullptr;
};

}  // namespace net
