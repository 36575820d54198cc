#pragma once

// A thread for each connection, so that connections a client keeps open between calls never
// hold up a new one (a fixed pool serves no more connections than it has threads until an idle
// one times out), up to a bound, so that no client can make the server start threads without
// end.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace devserver {

class ConnectionThreads {
  public:
    // Runs the body on a thread of its own; throws when it cannot.
    using Starter = std::function<void(std::function<void()> body)>;

    enum class Start { Started, Full, NoThread };

    // An empty starter starts a detached std::thread.
    explicit ConnectionThreads(std::size_t limit, Starter starter = {});
    // Waits for every thread to end.
    ~ConnectionThreads();
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    // Runs serve on a thread of its own; when `limit` threads run or no thread starts, serve is
    // not run and the caller closes its connection.
    Start start(std::function<void()> serve);
    // Waits for every thread to end.
    void wait();

  private:
    void ended();

    const std::size_t limit_;
    Starter starter_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_ = 0;
};

}  // namespace devserver
