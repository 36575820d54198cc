#include "platform/net/JsonResponseParser.h"

#include <algorithm>
#include <cctype>

namespace net {

JsonResponseParser::JsonResponseParser()
    : ResponseParser({"application/json", "text/json", "text/javascript"}) {}

std::optional<HttpError> JsonResponseParser::parse(const HttpResponse& response,
                                                   nlohmann::json& answer) const {
    if (auto error = validate(response))
        return error;
    const std::string& body = response.body;
    if (std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); })) {
        answer = nullptr;
        return std::nullopt;
    }
    answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded()) {
        answer = nullptr;
        return HttpError{HttpError::Code::CannotParse, "the answer is not JSON",
                         response.statusCode};
    }
    return std::nullopt;
}

}  // namespace net
