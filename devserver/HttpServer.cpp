#include "devserver/HttpServer.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "devserver/ConnectionStream.h"

namespace devserver {

namespace {

// Hands each accepted connection straight back to the server, which starts its thread or
// closes it: a task queue is not told which socket a task serves.
class AcceptedConnectionQueue final : public httplib::TaskQueue {
  public:
    explicit AcceptedConnectionQueue(ConnectionThreads& threads) : threads_(threads) {}
    void enqueue(std::function<void()> fn) override { fn(); }
    // Accepting has ended: the connections' threads finish what they serve.
    void shutdown() override { threads_.wait(); }

  private:
    ConnectionThreads& threads_;
};

// How often an idle kept connection looks whether the server is stopping.
constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);

void closeConnection(socket_t sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

HttpServer::HttpServer(Limits limits, ConnectionThreads::Starter startThread, LogLine log)
    : limits_(limits),
      log_(std::move(log)),
      threads_(limits.maxConnections, std::move(startThread)) {
    new_task_queue = [this] { return new AcceptedConnectionQueue(threads_); };
    set_payload_max_length(kMaxBodyBytes);
}

HttpServer::~HttpServer() = default;

int HttpServer::bindListening(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // The library listens with a queue of 5: a burst of connections would wait a second each
    // for the client's retry. Listening again only lengthens the queue.
    if (bound > 0 && ::listen(svr_sock_, systemBacklog()) != 0)
        return -1;
    return bound;
}

int HttpServer::systemBacklog() {
    int somaxconn = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> somaxconn;
    return somaxconn > 0 ? somaxconn : SOMAXCONN;
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    const auto started = threads_.start([this, sock] { serveConnection(sock); });
    if (started == ConnectionThreads::Start::Started)
        return true;
    closeConnection(sock);
    log_(started == ConnectionThreads::Start::Full
             ? fmt::format("devserver: {} connections open, a new one closed",
                           limits_.maxConnections)
             : std::string("devserver: no thread for a new connection, closed"));
    return false;
}

void HttpServer::serveConnection(socket_t sock) {
    using std::chrono::microseconds;
    using std::chrono::seconds;
    ConnectionStream stream(sock,
                            {seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
                             seconds(write_timeout_sec_) + microseconds(write_timeout_usec_)});
    // Once the head is read, a body the library would refuse for its declared length is not
    // read at all: the library answers 413 at its first read.
    const auto refuseLongBody = [&stream](httplib::Request& request) {
        if (request.get_header_value<uint64_t>("Content-Length") > kMaxBodyBytes)
            stream.stopReading();
    };
    for (size_t left = keep_alive_max_count_; left > 0 && waitForRequest(stream); --left) {
        stream.beginRequest(limits_.requestTimeout, kMaxHeadBytes + kMaxBodyBytes);
        bool closed = false;
        // The last request a connection may carry is answered with "Connection: close".
        if (!process_request(stream, left == 1, closed, refuseLongBody) || closed || stream.cut() ||
            stream.leftUnread())
            break;
    }
    closeConnection(sock);
}

// A kept connection waits for its next request as long as the keep-alive time, and no longer
// than the server runs.
bool HttpServer::waitForRequest(const ConnectionStream& stream) const {
    const auto due =
        ConnectionStream::SteadyClock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (!stopping()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            due - ConnectionStream::SteadyClock::now());
        if (left.count() <= 0)
            return false;
        if (stream.waitForRequest(std::min(left, kStopCheckInterval)))
            return true;
    }
    return false;
}

}  // namespace devserver
