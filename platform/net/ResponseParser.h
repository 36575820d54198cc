#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/net/HttpTypes.h"

namespace net {

// What every answer parser checks before it reads a body: a status of 200-299 and, when there
// is a body, a content type from the accepted set (which callers may read and widen).
class ResponseParser {
  public:
    explicit ResponseParser(std::set<std::string> acceptableContentTypes);
    virtual ~ResponseParser() = default;

    const std::set<std::string>& acceptableContentTypes() const { return types_; }
    void setAcceptableContentTypes(std::set<std::string> types) { types_ = std::move(types); }

    // None when the answer may be read.
    std::optional<HttpError> validate(const HttpResponse& response) const;

  private:
    std::set<std::string> types_;
};

}  // namespace net
