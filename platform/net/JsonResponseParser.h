#pragma once

#include <nlohmann/json.hpp>

#include "platform/net/ResponseParser.h"

namespace net {

// Reads an answer as JSON. An empty body is null; anything that is not JSON is an error.
class JsonResponseParser : public ResponseParser {
  public:
    JsonResponseParser();

    // Fills answer, or returns why it could not.
    std::optional<HttpError> parse(const HttpResponse& response, nlohmann::json& answer) const;
};

}  // namespace net
