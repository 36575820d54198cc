/*
 * Turns an HTTP answer into a JSON value. parse first runs the shared status and content-type
 * check, then treats a body of only whitespace as null, and otherwise hands the text to parseText.
 * parseText reads it with the depth-limited JsonReader and reports failure as a discarded value.
 */
#include "platform/net/JsonResponseParser.h"

#include <algorithm>
#include <cctype>

#include "platform/net/JsonReader.h"

namespace net {

JsonResponseParser::JsonResponseParser()
    : ResponseParser({"application/json", "text/json", "text/javascript"}) {}

nlohmann::json JsonResponseParser::parseText(std::string_view text) {
    nlohmann::json value;
    if (!JsonReader(text, kMaxDepth).read(value))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

std::optional<HttpError> JsonResponseParser::parse(const HttpResponse& response,
                                                   nlohmann::json& answer) const {
    if (auto error = validate(response))
        return error;
    const std::string& body = response.body;
    // An empty body also passes this test, so it becomes null without being parsed.
    if (std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); })) {
        answer = nullptr;
        return std::nullopt;
    }
    answer = parseText(body);
    if (answer.is_discarded()) {
        // Reset so that the caller never holds the partly built or discarded value.
        answer = nullptr;
        return HttpError{HttpError::Code::CannotParse, "the answer is not JSON or nests too deep",
                         response.statusCode};
    }
    return std::nullopt;
}

}  // namespace net
