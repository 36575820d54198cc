#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// A stand-in application server for tests: HTTP on 127.0.0.1 with an ephemeral port, on its
// own threads. Answers are chosen by the server method name, the last segment of the path
// ("login" of "/dovrel/servapi/login"); every request is recorded.
class StubServer {
  public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        double delay = 0;                     // seconds before the answer is sent
        std::optional<std::size_t> cutAfter;  // send only this many bytes, then drop the line
        // Filler (spaces) sent after the body in pieces, never held whole: fillBytes of it, with
        // declaredLength as Content-Length (the line drops once the filler ends short of it), or
        // chunked when there is none.
        std::uint64_t fillBytes = 0;
        std::optional<std::uint64_t> declaredLength;

        static Answer json(const nlohmann::json& value);
        static Answer text(std::string body, std::string contentType = "text/plain");
        // A server error: the status with the body, of the default content type.
        static Answer failure(int status = 500, std::string body = "");
        // The body, then fillBytes of filler: chunked, or with a declared length.
        static Answer filled(std::string body, std::uint64_t fillBytes,
                             std::optional<std::uint64_t> declaredLength = std::nullopt,
                             std::string contentType = "application/json");
    };

    struct Part {
        std::string name, data, fileName, contentType;
    };

    struct Request {
        std::string method;  // "GET", "POST"
        std::string path;    // as sent, double slashes kept
        std::string query;   // raw, without '?'
        Pairs queryItems;    // decoded, in the order sent
        std::string body;
        std::string contentType;
        Pairs form;                // decoded form fields (url-encoded body or multipart fields)
        std::vector<Part> parts;   // multipart parts by name, files included
        std::string serverMethod;  // last path segment

        std::optional<std::string> param(const std::string& key) const;  // query or form
        bool has(const std::string& key) const { return param(key).has_value(); }
    };

    StubServer();  // listening when constructed
    ~StubServer();
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    // A loopback port on which nothing listens: a connection to it is refused.
    static int refusingPort();

    int port() const;
    std::string host() const { return "127.0.0.1"; }
    std::string origin() const;       // "http://127.0.0.1:<port>"
    std::string baseAddress() const;  // "http://127.0.0.1:<port>/dovrel/servapi/"

    // The standing answer of a server method (replaces an earlier one).
    void answer(const std::string& serverMethod, const nlohmann::json& json);
    void answer(const std::string& serverMethod, Answer answer);
    // Answers used once each, in order, before the standing answer.
    void answerOnce(const std::string& serverMethod, Answer answer);
    // Without any answer, a method gets 404.

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& serverMethod) const;
    std::optional<Request> lastRequest(const std::string& serverMethod) const;
    std::size_t requestCount(const std::string& serverMethod) const;
    // Filler bytes the server has sent so far, over every answer.
    std::uint64_t fillBytesSent() const;
    void clearRequests();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
