/*
 * Holds one server call's method, parameters, raw body and uploads, all moved in at construction.
 * param and require both look up params_; require turns a missing key into a CallFailure with
 * kStatusBadRequest and a message naming the key.
 */
#include "devserver/Call.h"

#include "devserver/Envelope.h"

namespace devserver {

Call::Call(std::string method, Params params, std::string body, Params uploads)
    : method_(std::move(method)),
      params_(std::move(params)),
      body_(std::move(body)),
      uploads_(std::move(uploads)) {}

std::optional<std::string> Call::param(const std::string& key) const {
    auto it = params_.find(key);
    if (it == params_.end())
        return std::nullopt;
    return it->second;
}

const std::string& Call::require(const std::string& key) const {
    auto it = params_.find(key);
    if (it == params_.end())
        throw CallFailure(kStatusBadRequest, "缺少参数：" + key);
    return it->second;
}

std::vector<std::string> Call::paramNames() const {
    std::vector<std::string> names;
    names.reserve(params_.size());
    // Names come out in the map's sorted key order.
    for (const auto& [key, value] : params_)
        names.push_back(key);
    return names;
}

}  // namespace devserver
