/*
 * Gives httplib a socket Stream with a 4096-byte receive buffer. Each read and write waits at most
 * its timeout through poll. beginRequest must come first for each request: it sets the deadline
 * and the byte budget, and until then the budget is 0 and reads fail. A wait that fails after the
 * deadline sets cut_, and every later read and write fails. A read with the budget spent sets
 * leftUnread_. waitForRequest counts bytes still buffered, so a pipelined request needs no poll.
 */
#include "devserver/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace devserver {

namespace {

// Whether `events` is ready on the socket within `wait`.
bool socketReady(socket_t sock, short events, std::chrono::milliseconds wait) {
    // A negative wait is clamped to 0, an immediate check. An interrupted poll is retried with the
    // full wait.
    pollfd p{sock, events, 0};
    int ready;
    do {
        ready = ::poll(&p, 1,
                       static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    return ready == 1;
}

// On failure ip and port are left as the caller set them.
void numericAddress(const sockaddr_storage& addr, socklen_t size, std::string& ip, int& port) {
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), size, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

ConnectionStream::ConnectionStream(socket_t sock, Timeouts timeouts)
    : sock_(sock), timeouts_(timeouts) {}

bool ConnectionStream::waitForRequest(std::chrono::milliseconds wait) const {
    return begin_ < end_ || socketReady(sock_, POLLIN, wait);
}

void ConnectionStream::beginRequest(std::chrono::milliseconds timeout, size_t maxBytes) {
    requestDue_ = SteadyClock::now() + timeout;
    bytesLeft_ = maxBytes;
}

std::chrono::milliseconds ConnectionStream::readWait() const {
    // Rounded up so a timeout below one millisecond, say 500 µs, still waits 1 ms rather than not
    // waiting at all.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(timeouts_.read);
    if (requestDue_) {
        wait = std::min(
            wait, std::chrono::ceil<std::chrono::milliseconds>(*requestDue_ - SteadyClock::now()));
    }
    // A deadline already passed gives 0, so poll only checks.
    return std::max(wait, std::chrono::milliseconds(0));
}

bool ConnectionStream::is_readable() const {
    return !cut_ && (begin_ < end_ || socketReady(sock_, POLLIN, readWait()));
}

bool ConnectionStream::is_writable() const {
    return !cut_ && socketReady(sock_, POLLOUT,
                                std::chrono::ceil<std::chrono::milliseconds>(timeouts_.write));
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (cut_)
        return -1;
    if (bytesLeft_ == 0) {
        leftUnread_ = true;
        return -1;
    }
    if (begin_ == end_) {
        if (!is_readable()) {
            // A read timeout before the deadline just fails this read. Only a failure at or past
            // the deadline cuts the connection.
            if (requestDue_ && SteadyClock::now() >= *requestDue_)
                cut_ = true;
            return -1;
        }
        ssize_t n;
        do {
            n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
        } while (n < 0 && errno == EINTR);
        // 0 means the peer closed. Both it and errors pass through unchanged.
        if (n <= 0)
            return n;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
    }
    // Bounded by the caller's buffer, the buffered bytes and the budget: asking 8192 with 4096
    // buffered and 100 left returns 100.
    const size_t count = std::min({size, end_ - begin_, bytesLeft_});
    std::memcpy(ptr, buffer_.data() + begin_, count);
    begin_ += count;
    bytesLeft_ -= count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable())
        return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. MSG_DONTWAIT keeps a send after
        // poll from blocking.
        n = ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // Ready but full after all: the caller writes again, after another wait.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : n;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        numericAddress(addr, size, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        numericAddress(addr, size, ip, port);
}

}  // namespace devserver
