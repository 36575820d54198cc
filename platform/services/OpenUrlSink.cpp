#include "platform/services/OpenUrlSink.h"

#include <cstdint>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace services {

namespace {
std::unique_ptr<OpenUrlSink>& sharedSink() {
    static std::unique_ptr<OpenUrlSink> sink;
    return sink;
}
// Tells deliveries queued before a reset apart from those queued after it.
std::uint64_t& sinkGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}
}  // namespace

OpenUrlSink& OpenUrlSink::shared() {
    if (!sharedSink())
        sharedSink() = std::make_unique<OpenUrlSink>();
    return *sharedSink();
}

void OpenUrlSink::resetShared() {
    ++sinkGeneration();
    sharedSink().reset();
}

void OpenUrlSink::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void OpenUrlSink::open(const std::string& url) {
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin(), history_.end() - (kHistoryLimit - 1));
    history_.push_back(url);
    std::uint64_t generation = sinkGeneration();
    foundation::RunLoop::main().defer([url, generation] {
        if (generation != sinkGeneration())
            return;
        shared().deliver(url);
    });
}

void OpenUrlSink::deliver(const std::string& url) {
    // A copy, so that a handler that replaces itself finishes safely.
    Handler handler = handler_;
    if (handler)
        handler(url);
}

}  // namespace services
