/*
 * Keeps two name-to-handler maps, one for envelope methods and one for document methods, and runs
 * a call against one of them, turning any exception into a failure envelope. Adding a name again
 * replaces its handler.
 */
#include "devserver/MethodTable.h"

#include "devserver/Envelope.h"

namespace devserver {

void MethodTable::add(const std::string& name, Handler handler) {
    handlers_[name] = std::move(handler);
}

void MethodTable::addDocument(const std::string& name, DocumentHandler handler) {
    documents_[name] = std::move(handler);
}

bool MethodTable::contains(const std::string& name) const {
    return handlers_.count(name) > 0 || documents_.count(name) > 0;
}

std::optional<MethodTable::Document> MethodTable::document(const Call& call,
                                                           ServerState& state) const {
    auto it = documents_.find(call.method());
    if (it == documents_.end())
        return std::nullopt;
    // A thrown failure still answers, but as the envelope's JSON text with a JSON content type.
    nlohmann::json failure;
    try {
        return it->second(call, state);
    } catch (const CallFailure& f) {
        failure = envelope::fail(f.status(), f.what());
    } catch (const std::exception&) {
        failure = envelope::fail(kStatusServerError, "服务器错误");
    }
    return Document{"application/json; charset=utf-8", failure.dump()};
}

nlohmann::json MethodTable::dispatch(const Call& call, ServerState& state) const {
    auto it = handlers_.find(call.method());
    // A name registered only as a document method also lands here and is answered as unsupported.
    if (it == handlers_.end()) {
        return envelope::fail(kStatusBadRequest, "不支持的接口：" + call.method());
    }
    try {
        return it->second(call, state);
    } catch (const CallFailure& failure) {
        return envelope::fail(failure.status(), failure.what());
    } catch (const std::exception&) {
        return envelope::fail(kStatusServerError, "服务器错误");
    }
}

}  // namespace devserver
