// How the stand-in server takes connections: the accept queue, the bound on connections held at
// once, the time and size allowed for a request, and a connection whose thread cannot start.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "devserver/ConnectionThreads.h"
#include "devserver/DevServer.h"

namespace devserverconnectionstest {

using namespace std::chrono_literals;
using devserver::DevServer;
using devserver::DevServerOptions;
using SteadyClock = std::chrono::steady_clock;

const std::string kMenuPath = "/dovrel/servapi/content_menu";

// A client socket driven by hand, to see exactly what the server sends and when it closes.
class RawConnection {
  public:
    // Connects without waiting: connected() tells when the handshake is done.
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 &&
            errno != EINPROGRESS)
            failed_ = true;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLOUT, 0};
        if (failed_ || ::poll(&p, 1, static_cast<int>(wait.count())) != 1)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
        return error == 0;
    }

    // False once the server has closed the connection.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 2000) != 1)
                return false;
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    // Reads what arrives within `wait`; true while the connection is open.
    bool receive(std::chrono::milliseconds wait) {
        const auto deadline = SteadyClock::now() + wait;
        while (!closed_ && readSome(deadline)) {
        }
        return !closed_;
    }

    // The status of the next whole answer, read to its end so that the connection can be
    // used again; 0 when the server closed the connection or did not answer in time.
    int answerStatus(std::chrono::milliseconds wait = 3s) {
        const auto deadline = SteadyClock::now() + wait;
        for (;;) {
            const size_t headEnd = received_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::string head = received_.substr(0, headEnd);
                const size_t length = head.find("Content-Length: ");
                const size_t bodySize =
                    length == std::string::npos ? 0 : std::strtoul(&head[length + 16], nullptr, 10);
                if (received_.size() >= headEnd + 4 + bodySize) {
                    received_.erase(0, headEnd + 4 + bodySize);
                    return head.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(&head[9]) : 0;
                }
            }
            if (closed_ || !readSome(deadline))
                return 0;
        }
    }

    int get(const std::string& path) {
        if (!send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
            return 0;
        return answerStatus();
    }

    // True when the server closes the connection within `wait` without an answer.
    bool closedUnanswered(std::chrono::milliseconds wait) {
        receive(wait);
        return closed_ && received_.empty();
    }

    bool closed() const { return closed_; }
    const std::string& received() const { return received_; }

  private:
    // Reads one piece that arrives by `deadline`; false when none did.
    bool readSome(SteadyClock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
            closed_ = true;
        }
        return true;
    }

    int fd_;
    bool failed_ = false;
    bool closed_ = false;
    std::string received_;
};

std::unique_ptr<DevServer> startServer(const std::function<void(DevServerOptions&)>& change) {
    DevServerOptions options;
    options.port = 0;
    change(options);
    auto server = std::make_unique<DevServer>(options);
    server->start();
    return server;
}

// The accept queue's length of the socket listening on `port` in this process, as the kernel
// keeps it; -1 when there is none.
int listenBacklogOfPort(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_in addr{};
        socklen_t addrSize = sizeof addr;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &addrSize) != 0 ||
            addr.sin_family != AF_INET || ntohs(addr.sin_port) != port)
            continue;
        tcp_info info{};
        socklen_t infoSize = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoSize) == 0)
            return static_cast<int>(info.tcpi_sacked);  // a listener's maximum backlog
    }
    return -1;
}

// The largest accept queue this system gives a listening socket.
int systemMaximumBacklog() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::listen(probe, INT_MAX);  // the kernel cuts it to its own limit
    socklen_t addrSize = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &addrSize);
    const int backlog = listenBacklogOfPort(ntohs(addr.sin_port));
    ::close(probe);
    return backlog;
}

TEST(DevServerConnections, ListenBacklogIsTheSystemMaximum) {
    auto server = startServer([](DevServerOptions&) {});
    const int maximum = systemMaximumBacklog();
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(listenBacklogOfPort(server->port()), maximum);
}

// Connections opened all at once are taken by the kernel's queue at once, not after the
// client's retry a second later, and each is answered.
TEST(DevServerConnections, ConnectionsOpenedAtOnceAreAllAcceptedAndAnswered) {
    constexpr int kAtOnce = 48;
    auto server = startServer([](DevServerOptions&) {});
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < kAtOnce; ++i)
        connections.push_back(std::make_unique<RawConnection>(server->port()));
    // A handshake dropped for a full queue is tried again only after a second.
    const auto deadline = SteadyClock::now() + 900ms;
    for (int i = 0; i < kAtOnce; ++i) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        ASSERT_TRUE(connections[i]->connected(std::max(left, 0ms))) << "connection " << i + 1;
    }
    for (int i = 0; i < kAtOnce; ++i)
        EXPECT_EQ(connections[i]->get(kMenuPath), 200) << "connection " << i + 1;
}

TEST(DevServerConnections, AConnectionBeyondTheBoundIsClosedAndTheOthersServed) {
    auto server = startServer([](DevServerOptions& o) { o.maxConnections = 3; });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_EQ(held.back()->get(kMenuPath), 200) << "held connection " << i + 1;
    }

    RawConnection beyond(server->port());
    ASSERT_TRUE(beyond.connected(2s));
    EXPECT_TRUE(beyond.closedUnanswered(3s));

    for (auto& c : held)
        EXPECT_EQ(c->get(kMenuPath), 200) << "the held connections are still served";
    // Once one is let go, a new connection takes its place.
    held.pop_back();
    int status = 0;
    for (auto deadline = SteadyClock::now() + 3s; status != 200 && SteadyClock::now() < deadline;) {
        RawConnection next(server->port());
        status = next.get(kMenuPath);
    }
    EXPECT_EQ(status, 200);
}

// A form POST's head to the menu, declaring a body of `length` bytes.
std::string postHead(std::size_t length) {
    return "POST " + kMenuPath +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

TEST(DevServerConnections, ASlowRequestIsCutButNotAnIdleConnection) {
    constexpr auto kRequestTimeout = 300ms;
    auto server = startServer([&](DevServerOptions& o) { o.requestHeadTimeout = kRequestTimeout; });

    // A byte of the head at a time, each well within the time allowed for one read.
    RawConnection slowHead(server->port());
    ASSERT_TRUE(slowHead.send("GET " + kMenuPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    const auto began = SteadyClock::now();
    while (SteadyClock::now() - began < 10 * kRequestTimeout && slowHead.send("a"))
        if (!slowHead.receive(50ms))
            break;
    EXPECT_TRUE(slowHead.closed())
        << "the head was still read after " << 10 * kRequestTimeout.count() << " ms";
    if (!slowHead.closed()) {
        slowHead.send("\r\n\r\n");
        slowHead.receive(1s);
    }
    EXPECT_EQ(slowHead.received(), "");

    // A body that arrives in pieces within the time is read and answered.
    const std::string body = "a=1&b=2&c=3";
    RawConnection piecewise(server->port());
    ASSERT_TRUE(piecewise.send(postHead(body.size())));
    for (char c : body) {
        ASSERT_TRUE(piecewise.send(std::string(1, c)));
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(piecewise.answerStatus(), 200);

    // Time between requests on a kept connection is not request time.
    RawConnection idle(server->port());
    ASSERT_EQ(idle.get(kMenuPath), 200);
    std::this_thread::sleep_for(3 * kRequestTimeout);
    EXPECT_EQ(idle.get(kMenuPath), 200);
}

// Whole heads, then bodies a byte at a time: each request is cut at its time, so the held
// connections are let go and a later client is served.
TEST(DevServerConnections, SlowBodiesDoNotHoldTheServer) {
    constexpr auto kRequestTimeout = 300ms;
    auto server = startServer([&](DevServerOptions& o) {
        o.requestHeadTimeout = kRequestTimeout;
        o.maxConnections = 3;
    });
    std::vector<std::unique_ptr<RawConnection>> trickles;
    for (int i = 0; i < 3; ++i) {
        trickles.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(trickles.back()->send(postHead(100000)));
    }
    const auto began = SteadyClock::now();
    while (SteadyClock::now() - began < 6 * kRequestTimeout) {
        for (auto& t : trickles)
            t->send("a");
        std::this_thread::sleep_for(50ms);
    }
    for (auto& t : trickles)
        EXPECT_TRUE(t->closedUnanswered(100ms))
            << "a body was still read after " << 6 * kRequestTimeout.count() << " ms";
    RawConnection later(server->port());
    EXPECT_EQ(later.get(kMenuPath), 200);
}

TEST(DevServerConnections, ABodyBeyondTheBoundIsRefusedUnread) {
    auto server = startServer([](DevServerOptions&) {});

    // Declared too long: answered at once, before any of it is sent, and the connection closed.
    RawConnection declared(server->port());
    ASSERT_TRUE(declared.send(postHead(300u << 20)));
    EXPECT_EQ(declared.answerStatus(), 413);
    EXPECT_FALSE(declared.receive(1s));

    // Sent in chunks with no length: read up to the bound, no further.
    RawConnection chunked(server->port());
    ASSERT_TRUE(chunked.send("POST " + kMenuPath +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "100000\r\na=" + std::string((1u << 20) - 2, 'b') + "\r\n";
    int sent = 0;
    while (sent < 40 && chunked.send(chunk))
        ++sent;
    EXPECT_LT(sent, 40) << "40 MB of body were all read";
    const int status = chunked.answerStatus();
    EXPECT_TRUE(status == 0 || status >= 400) << status;
    EXPECT_FALSE(chunked.receive(1s));

    // Within the bound, a long body is read and answered.
    RawConnection within(server->port());
    const std::string body = "a=" + std::string(1u << 20, 'b');
    ASSERT_TRUE(within.send(postHead(body.size()) + body));
    EXPECT_EQ(within.answerStatus(), 200);
}

TEST(DevServerConnections, AThreadThatCannotStartClosesItsConnectionOnly) {
    std::atomic<bool> failNext = false;
    auto server = startServer([&](DevServerOptions& o) {
        o.startThread = [&](std::function<void()> body) {
            if (failNext.exchange(false))
                throw std::system_error(EAGAIN, std::generic_category(), "no thread");
            std::thread(std::move(body)).detach();
        };
    });
    RawConnection before(server->port());
    ASSERT_EQ(before.get(kMenuPath), 200);

    failNext = true;
    RawConnection refused(server->port());
    ASSERT_TRUE(refused.connected(2s));
    EXPECT_TRUE(refused.closedUnanswered(3s));

    EXPECT_EQ(before.get(kMenuPath), 200);
    RawConnection after(server->port());
    EXPECT_EQ(after.get(kMenuPath), 200);
}

// Only running threads count against the bound: one that ended frees its place, and one that
// could not start takes none (else a few failures would shut the server to everyone).
TEST(ConnectionThreads, OnlyRunningThreadsCountAgainstTheBound) {
    using Start = devserver::ConnectionThreads::Start;
    std::atomic<int> failures = 3;
    devserver::ConnectionThreads threads(2, [&](std::function<void()> body) {
        if (failures.fetch_sub(1) > 0)
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        std::thread(std::move(body)).detach();
    });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto hold = [released] { released.wait(); };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(threads.start(hold), Start::NoThread);
    EXPECT_EQ(threads.start(hold), Start::Started);
    EXPECT_EQ(threads.start(hold), Start::Started);
    bool ran = false;
    EXPECT_EQ(threads.start([&] { ran = true; }), Start::Full);
    release.set_value();
    threads.wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(threads.start([&] { ran = true; }), Start::Started);
    threads.wait();
    EXPECT_TRUE(ran);
}

}  // namespace devserverconnectionstest
