/*
 * Keeps the accepted content types and checks an answer's status and type before any parser reads
 * its body.
 */
#include "platform/net/ResponseParser.h"

#include <fmt/format.h>

namespace net {

ResponseParser::ResponseParser(std::set<std::string> acceptableContentTypes)
    : types_(std::move(acceptableContentTypes)) {}

std::optional<HttpError> ResponseParser::validate(const HttpResponse& response) const {
    // Any status outside 200-299, such as 304 or 404, is refused whatever the body holds.
    if (response.statusCode < 200 || response.statusCode > 299)
        return HttpError{HttpError::Code::BadStatus,
                         fmt::format("unacceptable status {}", response.statusCode),
                         response.statusCode};
    // An empty body passes with any type; otherwise mimeType() must match an entry exactly, while
    // the message shows contentType.
    if (!response.body.empty() && !types_.contains(response.mimeType()))
        return HttpError{HttpError::Code::UnacceptableType,
                         fmt::format("unacceptable content type \"{}\"", response.contentType),
                         response.statusCode};
    return std::nullopt;
}

}  // namespace net
