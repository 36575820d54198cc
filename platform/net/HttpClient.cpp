/*
 * Builds requests from a base address and a path, wraps each in a completion that turns the
 * transport's answer into JSON or an error, and hands it to the operation queue. GET and POST make
 * the URL with urlFor, then requestWithURL stamps the client's time-out and repeat rule, then send
 * wraps it through operationWithRequest and queues it. Resolved paths are cached, up to a bound,
 * in a mutable map shared by the const URL methods.
 */
#include "platform/net/HttpClient.h"

#include "platform/foundation/Url.h"

namespace net {

std::shared_ptr<HttpClient> HttpClient::create(std::string baseAddress) {
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(baseAddress)));
}

HttpClient::HttpClient(std::string baseAddress)
    : baseAddress_(std::move(baseAddress)), queue_(CurlTransport::create()) {}

std::string HttpClient::urlFor(std::string_view path, const Params& params) const {
    // With an empty base address the path is used as given: it is neither resolved nor cached.
    std::string url = baseAddress_.empty() ? std::string(path) : resolved(path);
    if (!params.empty()) {
        // A path that already has a query gets the params after '&', so "list?page=2" becomes
        // "list?page=2&" followed by the encoded params.
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += foundation::encodeQuery(params);
    }
    return url;
}

// Resolving parses the base address again each time, a good part of a small call; an
// application calls a fixed set of paths, so the first ones are kept.
std::string HttpClient::resolved(std::string_view path) const {
    if (auto it = resolvedPaths_.find(path); it != resolvedPaths_.end())
        return it->second;
    std::string url = foundation::resolveUrl(baseAddress_, path);
    // Once 256 paths are kept, each new path is resolved on every call and never stored; the kept
    // entries stay.
    if (resolvedPaths_.size() < kMaxResolvedPaths)
        resolvedPaths_.emplace(std::string(path), url);
    return url;
}

HttpRequest HttpClient::requestWithURL(std::string url, std::string method,
                                       std::string body) const {
    HttpRequest request = HttpRequest::make(std::move(url), std::move(method), std::move(body));
    request.timeoutInterval = timeout_;
    // This can only clear the flag; with the setting off, make()'s rule for GET and HEAD stands.
    if (everyRequestOnce_)
        request.repeatable = false;
    return request;
}

std::shared_ptr<HttpOperation> HttpClient::operationWithRequest(HttpRequest request,
                                                                Success success, Failure failure) {
    // The completion holds the client weakly, so a queued call does not keep it alive; once the
    // client is gone, lock fails and neither handler runs.
    std::weak_ptr<HttpClient> weak = weak_from_this();
    auto completion = [weak, success = std::move(success), failure = std::move(failure)](
                          HttpResponse& response, const HttpError* transportError) {
        auto self = weak.lock();
        if (!self)
            return;
        nlohmann::json answer;
        std::optional<HttpError> error;
        // A transport error is passed on as it is and the parser is not consulted; otherwise the
        // parser judges the response and fills answer.
        if (transportError)
            error = *transportError;
        else
            error = self->parser_.parse(response, answer);
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success(answer);
        }
    };
    return std::make_shared<HttpOperation>(std::move(request), std::move(completion));
}

void HttpClient::send(HttpRequest request, Success success, Failure failure) {
    queue_.addOperation(
        operationWithRequest(std::move(request), std::move(success), std::move(failure)));
}

void HttpClient::GET(std::string_view path, const Params& params, Success success,
                     Failure failure) {
    send(requestWithURL(urlFor(path, params), "GET"), std::move(success), std::move(failure));
}

void HttpClient::POST(std::string_view path, const Params& params, Success success,
                      Failure failure) {
    // The URL carries no params here; they go form-encoded in the body instead.
    HttpRequest request = requestWithURL(urlFor(path), "POST", foundation::encodeQuery(params));
    request.headers.emplace_back("Content-Type",
                                 "application/x-www-form-urlencoded; charset=utf-8");
    send(std::move(request), std::move(success), std::move(failure));
}

void HttpClient::POST(std::string_view path, const Params& params, const MultipartBlock& block,
                      Success success, Failure failure) {
    auto form = std::make_shared<MultipartFormData>();
    for (auto& [name, value] : params)
        form->appendPart(name, value);
    if (block)
        block(*form);
    // No body: the form carries the parts, with the params first and then whatever the block
    // appended.
    HttpRequest request = requestWithURL(urlFor(path), "POST");
    request.form = std::move(form);
    send(std::move(request), std::move(success), std::move(failure));
}

}  // namespace net
