#include "devserver/ConnectionThreads.h"

#include <thread>
#include <utility>

namespace devserver {

ConnectionThreads::ConnectionThreads(Starter starter) : starter_(std::move(starter)) {
    if (!starter_)
        starter_ = [](std::function<void()> body) { std::thread(std::move(body)).detach(); };
}

ConnectionThreads::~ConnectionThreads() {
    shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    starter_([this, fn = std::move(fn)] {
        fn();
        // Notified under the lock: once it is released this thread touches nothing of the
        // queue, which shutdown() may then destroy.
        std::lock_guard lock(mutex_);
        --running_;
        ended_.notify_all();
    });
}

void ConnectionThreads::shutdown() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace devserver
