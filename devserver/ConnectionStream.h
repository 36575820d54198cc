#pragma once

// One accepted connection as the HTTP library reads and writes it: reads and writes each wait at
// most their timeout, and a request, head and body, must arrive whole within its own time and
// its own count of bytes, however slowly they trickle in. A request that runs out of time cuts
// the connection: nothing more is read from or written to it. One that runs out of bytes is read
// no further, but may still be answered.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include <httplib.h>

namespace devserver {

class ConnectionStream : public httplib::Stream {
  public:
    using SteadyClock = std::chrono::steady_clock;

    struct Timeouts {
        std::chrono::microseconds read;
        std::chrono::microseconds write;
    };

    ConnectionStream(socket_t sock, Timeouts timeouts);

    // Whether the next request's first byte arrives within `wait`.
    bool waitForRequest(std::chrono::milliseconds wait) const;
    // A request begins: it must be read whole within `timeout` from now, in at most `maxBytes`.
    void beginRequest(std::chrono::milliseconds timeout, size_t maxBytes);
    // Nothing more of this request is read (its body is refused).
    void stopReading() { bytesLeft_ = 0; }
    bool cut() const { return cut_; }
    // Whether a read found the request's bytes spent: the rest of it is still unread, so the
    // connection cannot carry another request.
    bool leftUnread() const { return leftUnread_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

  private:
    // How long a read may wait now: the read timeout, or less as the request's time runs out.
    std::chrono::milliseconds readWait() const;

    socket_t sock_;
    Timeouts timeouts_;
    std::optional<SteadyClock::time_point> requestDue_;
    size_t bytesLeft_ = 0;  // of the request being read
    bool leftUnread_ = false;
    bool cut_ = false;
    std::array<char, 4096> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

}  // namespace devserver
