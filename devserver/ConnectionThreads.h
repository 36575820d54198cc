#pragma once

// The server's task queue: a thread for each accepted connection, so that connections a client
// keeps open between calls never hold up a new one (a fixed pool serves no more connections
// than it has threads until an idle one times out).

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include <httplib.h>

namespace devserver {

class ConnectionThreads : public httplib::TaskQueue {
  public:
    // Runs the body on a thread of its own; throws std::system_error when it cannot.
    using Starter = std::function<void(std::function<void()> body)>;

    explicit ConnectionThreads(Starter starter = {});
    ~ConnectionThreads() override;
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    void enqueue(std::function<void()> fn) override;
    // Waits for every connection's thread to end.
    void shutdown() override;

  private:
    Starter starter_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_ = 0;
};

}  // namespace devserver
