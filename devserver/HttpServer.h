#pragma once

// The stand-in's HTTP server: the library's routing and request handling, with connections
// taken as a server open to any client must take them: an accept queue as long as the system
// allows, a bound on connections served at once, a time and a size for each whole request, head
// and body, and a connection closed, never the server ended, when its thread cannot start.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "devserver/ConnectionThreads.h"

namespace devserver {

class ConnectionStream;

class HttpServer : public httplib::Server {
  public:
    struct Limits {
        std::size_t maxConnections;
        // From a request's first byte to the last of its body.
        std::chrono::milliseconds requestTimeout;
    };
    // A request's head may take this many bytes. A body declared longer than kMaxBodyBytes is
    // answered 413 without being read; one that turns out longer (chunked) is read no further.
    static constexpr std::size_t kMaxHeadBytes = 64u << 10;
    static constexpr std::size_t kMaxBodyBytes = 16u << 20;
    using LogLine = std::function<void(std::string_view line)>;

    HttpServer(Limits limits, ConnectionThreads::Starter startThread, LogLine log);
    ~HttpServer() override;

    // Binds host:port (port 0: a free one) and listens with the longest accept queue the system
    // allows. The port, or -1 when it cannot.
    int bindListening(const std::string& host, int port);

  private:
    static int systemBacklog();
    // Called on the accepting thread for each accepted connection.
    bool process_and_close_socket(socket_t sock) override;
    void serveConnection(socket_t sock);
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }
    bool waitForRequest(const ConnectionStream& stream) const;

    Limits limits_;
    LogLine log_;
    ConnectionThreads threads_;
};

}  // namespace devserver
