/*
 * Runs a loopback HTTP server on threads of its own: one thread polls the listening socket and
 * starts a thread per accepted connection. Each connection thread reads requests whole, records
 * their request lines under the mutex, answers the first and closes after the second. Every loop
 * polls in 20 ms steps so it notices stopping_, which the destructor sets before joining the
 * accept thread and then the connection threads.
 */
#include "tests/support/DroppingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>
#include <optional>

namespace testsupport {

namespace {

// Poll timeout in milliseconds, short so the loops recheck stopping_ often.
constexpr int kPollMs = 20;

// Reads one request whole (head, then a body of its Content-Length); none when the peer closed
// or the server stops first.
std::optional<std::string> readRequest(int fd, std::string& pending,
                                       const std::atomic<bool>& stopping) {
    // Kept across reads so each request's head is parsed only once.
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    while (!stopping) {
        if (headEnd == std::string::npos) {
            headEnd = pending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::string head = pending.substr(0, headEnd);
                // The search starts at the first CRLF, so the request line is skipped. strncasecmp
                // matches the header in any case, and strtoul skips the space. Example: "POST /x
                // HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" ends its head at 35, so it is whole
                // once 35 + 4 + 5 = 44 bytes are pending.
                for (std::size_t at = head.find("\r\n"); at != std::string::npos;
                     at = head.find("\r\n", at + 2)) {
                    if (strncasecmp(head.c_str() + at + 2, "Content-Length:", 15) == 0)
                        length = std::strtoul(head.c_str() + at + 2 + 15, nullptr, 10);
                }
            }
        }
        if (headEnd != std::string::npos && pending.size() >= headEnd + 4 + length) {
            std::string request = pending.substr(0, headEnd + 4 + length);
            // Bytes past this request stay in pending for the next call.
            pending.erase(0, request.size());
            return request;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the peer closed and a negative value means an error; either ends the connection.
        if (n <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

void sendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL makes sending to a closed peer return an error instead of raising SIGPIPE;
        // sendAll then stops.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

DroppingServer::DroppingServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, so bind takes an ephemeral port, which getsockname reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listenFd_, 16);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

DroppingServer::~DroppingServer() {
    stopping_ = true;
    acceptThread_.join();  // first: it adds the connection threads
    for (auto& thread : connectionThreads_)
        thread.join();
    ::close(listenFd_);
}

std::string DroppingServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/dovrel/servapi/";
}

std::vector<std::string> DroppingServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void DroppingServer::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void DroppingServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections_;
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

void DroppingServer::serve(int fd) {
    std::string pending;
    // onThisConnection counts the requests read on this connection, starting at 0.
    for (int onThisConnection = 0; !stopping_; ++onThisConnection) {
        auto request = readRequest(fd, pending, stopping_);
        if (!request)
            break;
        record(request->substr(0, request->find("\r\n")));
        // The second request was recorded first, so requestLines shows whether a client sent it
        // again.
        if (onThisConnection > 0)
            break;  // read whole, never answered
        // The Content-Length header is taken from the body's own size.
        const std::string body = R"({"status":0,"msg":"","data":"ok"})";
        sendAll(fd,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: keep-alive\r\n"
                "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    ::close(fd);
}

}  // namespace testsupport
