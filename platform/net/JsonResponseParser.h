#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/ResponseParser.h"

namespace net {

// Reads an answer as JSON. An empty body is null; anything that is not JSON is an error, and so
// is JSON nested deeper than kMaxDepth arrays and objects: such an answer would overflow the
// stack of whatever copies, prints or compares it later.
class JsonResponseParser : public ResponseParser {
  public:
    static constexpr std::size_t kMaxDepth = 256;

    JsonResponseParser();

    // Fills answer, or returns why it could not.
    std::optional<HttpError> parse(const HttpResponse& response, nlohmann::json& answer) const;

    // The JSON text as a value, parsed once; discarded when it is not JSON or too deep.
    static nlohmann::json parseText(std::string_view text);
};

}  // namespace net
