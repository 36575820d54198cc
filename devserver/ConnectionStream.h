#pragma once

// One accepted connection as the HTTP library reads and writes it: reads and writes each wait at
// most their timeout, and a request's head must arrive whole within its own time, however
// slowly its bytes trickle in. A head that runs out of time cuts the connection: nothing more
// is read from or written to it.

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
    // A request begins: its head must be read whole within `headTimeout` from now.
    void beginRequest(std::chrono::milliseconds headTimeout);
    bool cut() const { return cut_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

  private:
    // How long a read may wait now: the read timeout, or less while a head is due.
    std::chrono::milliseconds readWait() const;
    void passHead(const char* data, size_t size);

    socket_t sock_;
    Timeouts timeouts_;
    std::optional<SteadyClock::time_point> headDue_;  // while a head is read
    size_t headEndMatched_ = 0;                       // of the blank line that ends it
    bool cut_ = false;
    std::array<char, 4096> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

}  // namespace devserver
