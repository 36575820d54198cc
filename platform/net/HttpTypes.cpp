/*
 * Builds outgoing requests and reads the bare media type from an answer.
 */
#include "platform/net/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace net {

HttpRequest HttpRequest::make(std::string url, std::string method, std::string body) {
    HttpRequest request;
    request.url = std::move(url);
    request.method = std::move(method);
    request.body = std::move(body);
    // Only GET and HEAD may be resent; the comparison is case-sensitive, so "get" is not.
    request.repeatable = request.method == "GET" || request.method == "HEAD";
    return request;
}

std::string HttpResponse::mimeType() const {
    // "Application/JSON ; charset=utf-8" is cut to "Application/JSON ", then trimmed and lowered
    // to "application/json"; an empty contentType gives "".
    std::string type = contentType.substr(0, contentType.find(';'));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace net
