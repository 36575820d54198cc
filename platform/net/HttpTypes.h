#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

class MultipartFormData;

// Parameters in the order the caller added them; that order is kept on the wire.
using Params = std::vector<std::pair<std::string, std::string>>;

// One HTTP request as it goes out.
struct HttpRequest {
    static constexpr double kDefaultTimeout = 60.0;
    // An answer is read into memory whole, so a longer one (declared or sent) is not read on:
    // the call fails. The server's answers take tens of kilobytes; the largest the application
    // takes is the seat map of the largest hall a seat view shows (2^20 places, some 20 MB).
    static constexpr std::size_t kDefaultMaxAnswerBytes = 32u << 20;

    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutInterval = kDefaultTimeout;       // seconds for the whole exchange
    std::shared_ptr<const MultipartFormData> form;  // set: sent as multipart form data, not body
    // Whether the transport may send it again when a kept-alive connection drops before any
    // answer came: the server may have acted on it already, so only for a request that is safe
    // to repeat. make() allows it for GET and HEAD.
    bool repeatable = false;
    // Bytes of body the answer may have; the transfer stops and fails past them.
    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;

    static HttpRequest make(std::string url, std::string method = "GET", std::string body = {});
};

// What came back, whatever its status.
struct HttpResponse {
    std::string url;
    int statusCode = 0;
    std::string contentType;  // as sent, parameters included
    std::string body;

    // The media type alone, lower case: "application/json" of "Application/JSON; charset=utf-8".
    std::string mimeType() const;
};

// Why a call took the failure road.
struct HttpError {
    enum class Code {
        BadUrl,            // the address could not be used
        CannotConnect,     // refused, unreachable, unknown host
        TimedOut,          // no complete answer within the time-out
        Transport,         // any other transfer failure, an answer past its size bound included
        BadStatus,         // an answer outside 200-299
        UnacceptableType,  // a content type the parser does not accept
        CannotParse,       // a body the parser cannot read
    };

    Code code = Code::Transport;
    std::string message;
    int statusCode = 0;  // of the answer, when there was one
};

}  // namespace net
