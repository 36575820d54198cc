#pragma once

// Server method name -> handler. Each area registers its methods (see methods/).

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "devserver/Call.h"

namespace devserver {

class ServerState;

class MethodTable {
  public:
    // Returns the answer envelope; may throw CallFailure for a failure envelope.
    using Handler = std::function<nlohmann::json(const Call&, ServerState&)>;

    void add(const std::string& name, Handler handler);

    // A method that answers with a document of its own (not an envelope); a CallFailure it
    // throws still answers as a failure envelope.
    struct Document {
        std::string contentType;
        std::string body;
    };
    using DocumentHandler = std::function<Document(const Call&, ServerState&)>;
    void addDocument(const std::string& name, DocumentHandler handler);
    // The method's document; none when the method answers with envelopes (or is unknown).
    std::optional<Document> document(const Call& call, ServerState& state) const;
    bool contains(const std::string& name) const;

    // The handler's envelope, or a failure envelope for an unknown method, a CallFailure or any
    // other exception: a bad call never escapes as an exception.
    nlohmann::json dispatch(const Call& call, ServerState& state) const;

  private:
    std::map<std::string, Handler> handlers_;
    std::map<std::string, DocumentHandler> documents_;
};

}  // namespace devserver
