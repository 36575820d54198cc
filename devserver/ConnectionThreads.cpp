#include "devserver/ConnectionThreads.h"

#include <exception>
#include <thread>
#include <utility>

namespace devserver {

ConnectionThreads::ConnectionThreads(std::size_t limit, Starter starter)
    : limit_(limit), starter_(std::move(starter)) {
    if (!starter_)
        starter_ = [](std::function<void()> body) { std::thread(std::move(body)).detach(); };
}

ConnectionThreads::~ConnectionThreads() {
    wait();
}

ConnectionThreads::Start ConnectionThreads::start(std::function<void()> serve) {
    {
        std::lock_guard lock(mutex_);
        if (running_ >= limit_)
            return Start::Full;
        ++running_;
    }
    try {
        starter_([this, serve = std::move(serve)] {
            serve();
            ended();
        });
    } catch (const std::exception&) {
        // Out of threads or of memory for one (std::system_error, std::bad_alloc): this
        // connection goes, the server stays.
        ended();
        return Start::NoThread;
    }
    return Start::Started;
}

void ConnectionThreads::ended() {
    // Notified under the lock: once it is released a connection's thread touches nothing of
    // this object, which wait() may then let be destroyed.
    std::lock_guard lock(mutex_);
    --running_;
    ended_.notify_all();
}

void ConnectionThreads::wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace devserver
