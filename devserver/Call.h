#pragma once

// One call of a server method as the handler sees it: the parameters, whichever transport
// carried them, and the raw body of a raw-body call.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Call {
  public:
    using Params = std::map<std::string, std::string>;

    Call(std::string method, Params params, std::string body = {}, Params uploads = {});

    const std::string& method() const { return method_; }
    const Params& params() const { return params_; }

    // Absent when the parameter was not sent; an empty value was sent and is returned.
    std::optional<std::string> param(const std::string& key) const;
    // The parameter's value; throws CallFailure (kStatusBadRequest) when it was not sent.
    const std::string& require(const std::string& key) const;

    // Raw body of a raw-body call (path with two slashes); empty otherwise.
    const std::string& body() const { return body_; }
    // File parts of a multipart call, by part name.
    const Params& uploads() const { return uploads_; }

    // Parameter names, for the log (values may be secrets).
    std::vector<std::string> paramNames() const;

  private:
    std::string method_;
    Params params_;
    std::string body_;
    Params uploads_;
};

}  // namespace devserver
