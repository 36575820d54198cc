#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/HttpOperation.h"
#include "platform/net/HttpTypes.h"
#include "platform/net/JsonResponseParser.h"
#include "platform/net/MultipartFormData.h"

namespace net {

// An HTTP client on a base address whose answers are read as JSON. Every call ends in exactly
// one of its two handlers, run from the main run loop, never inside the call. A non-2xx status,
// a content type the parser does not accept, a body that is not JSON, a refused connection, a
// time-out or an answer longer than HttpRequest::kDefaultMaxAnswerBytes take the failure road. A
// client that is destroyed drops its open calls silently.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
  public:
    using Success = std::function<void(nlohmann::json& answer)>;
    using Failure = std::function<void(const HttpError& error)>;
    using MultipartBlock = std::function<void(MultipartFormData& form)>;

    static std::shared_ptr<HttpClient> create(std::string baseAddress = {});

    const std::string& baseAddress() const { return baseAddress_; }
    // path resolved against the base address, with params appended as a query string.
    std::string urlFor(std::string_view path, const Params& params = {}) const;

    JsonResponseParser& responseParser() { return parser_; }
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }
    // For a server whose GET methods change state too: no request of this client is ever sent
    // twice, so one dropped with its connection ends in failure. Off: GETs may be sent again.
    bool sendsEveryRequestOnce() const { return everyRequestOnce_; }
    void setSendsEveryRequestOnce(bool once) { everyRequestOnce_ = once; }

    // Parameters as the query string.
    void GET(std::string_view path, const Params& params, Success success, Failure failure);
    // Parameters form-encoded in the body.
    void POST(std::string_view path, const Params& params, Success success, Failure failure);
    // Parameters as form fields, then the parts the block appends.
    void POST(std::string_view path, const Params& params, const MultipartBlock& block,
              Success success, Failure failure);

    // Raw requests: made here (with the client's time-out), run through the operation queue.
    HttpRequest requestWithURL(std::string url, std::string method, std::string body = {}) const;
    std::shared_ptr<HttpOperation> operationWithRequest(HttpRequest request, Success success,
                                                        Failure failure);
    OperationQueue& operationQueue() { return queue_; }

  private:
    static constexpr std::size_t kMaxResolvedPaths = 256;

    explicit HttpClient(std::string baseAddress);
    std::string resolved(std::string_view path) const;
    void send(HttpRequest request, Success success, Failure failure);

    std::string baseAddress_;
    mutable std::map<std::string, std::string, std::less<>> resolvedPaths_;  // path to URL
    JsonResponseParser parser_;
    double timeout_ = HttpRequest::kDefaultTimeout;
    bool everyRequestOnce_ = false;
    OperationQueue queue_;
};

}  // namespace net
