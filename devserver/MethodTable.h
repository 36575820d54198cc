#pragma once

// Server method name -> handler. Each area registers its methods (see methods/).

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "devserver/Call.h"

namespace devserver {

class ServerState;

class MethodTable {
  public:
    // Returns the answer envelope; may throw CallFailure for a failure envelope.
    using Handler = std::function<nlohmann::json(const Call&, ServerState&)>;

    void add(const std::string& name, Handler handler);
    bool contains(const std::string& name) const;

    // The handler's envelope, or a failure envelope for an unknown method, a CallFailure or any
    // other exception: a bad call never escapes as an exception.
    nlohmann::json dispatch(const Call& call, ServerState& state) const;

  private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace devserver
