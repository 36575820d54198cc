/*
 * Builds success envelopes with status zero and data, and failure envelopes whose data is an empty
 * text.
 */
#include "devserver/Envelope.h"

namespace devserver::envelope {

nlohmann::json ok(nlohmann::json data, const std::string& msg) {
    return {{"status", kStatusOk}, {"msg", msg}, {"data", std::move(data)}};
}

nlohmann::json fail(int status, const std::string& msg) {
    return {{"status", status}, {"msg", msg}, {"data", ""}};
}

}  // namespace devserver::envelope
