/*
 * Starts the map component once per manager, with a letters-and-digits key. The last started
 * manager and the network state live in one process-wide state shared by all managers. The network
 * state is read when the deferred report runs, not when start is called.
 */
#include "platform/services/map/Manager.h"

#include <cctype>

#include "platform/foundation/RunLoop.h"

namespace services::map {

namespace {

struct State {
    std::weak_ptr<Manager> lastStarted;
    int networkState = 0;
};

State& state() {
    static State shared;
    return shared;
}

bool isKey(const std::string& key) {
    if (key.empty())
        return false;
    for (char c : key) {
        // Uses std::isalnum, so "abc123" passes while "abc-123" or "ab c" fail.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Manager> Manager::create() {
    return std::shared_ptr<Manager>(new Manager());
}

bool Manager::start(const std::string& key, std::weak_ptr<GeneralDelegate> delegate) {
    // A rejected key does not mark the manager started, so start can be tried again with a valid
    // key.
    if (started_ || !isKey(key))
        return false;
    started_ = true;
    key_ = key;
    delegate_ = std::move(delegate);
    // Held weakly: lastStarted returns null once that manager is released.
    state().lastStarted = weak_from_this();

    std::weak_ptr<Manager> weakSelf = weak_from_this();
    foundation::RunLoop::main().defer([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto d = self->delegate_.lock())
            d->networkStateReported(state().networkState);
    });
    return true;
}

std::shared_ptr<Manager> Manager::lastStarted() {
    return state().lastStarted.lock();
}
void Manager::setNetworkState(int code) {
    state().networkState = code;
}
int Manager::networkState() {
    return state().networkState;
}
void Manager::reset() {
    // Existing managers keep their started flag; only the shared record and network state are
    // cleared.
    state() = State{};
}

}  // namespace services::map
