#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A server that drops kept-alive connections the way a server does whose idle time-out ends
// just as a request comes in: on each connection it answers the first request (a JSON success,
// the connection kept alive), then reads the next request whole and closes the connection
// without a word. It records the request line of every request it read, so a test sees whether
// the client sent one twice. HTTP/1.1 on 127.0.0.1, an ephemeral port, threads of its own.
class DroppingServer {
  public:
    DroppingServer();  // listening when constructed
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    int port() const { return port_; }
    std::string baseAddress() const;  // "http://127.0.0.1:<port>/dovrel/servapi/"
    // The request lines ("POST /dovrel/servapi/x HTTP/1.1") read so far, in order.
    std::vector<std::string> requestLines() const;
    int connections() const { return connections_; }

  private:
    void acceptLoop();
    void serve(int fd);
    void record(const std::string& line);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;  // only the accept loop adds to it
};

}  // namespace testsupport
