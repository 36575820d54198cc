#pragma once

// The stand-in application server: server methods under "/dovrel/servapi/" and the brand's
// web pages under "/dovrel/web/", on one HTTP port.
//
//   DevServer server({.port = 0});
//   server.start();                      // loads the data, binds, serves on a thread
//   server.serverBaseAddress();          // "http://127.0.0.1:<port>/dovrel/servapi/"
//
// Transports of a server method: GET with a query string, POST with a form body, POST with a
// raw body to "<base>/<method>?<query>" (two slashes before the method), multipart POST.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/ConnectionThreads.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class HttpServer;

struct DevServerOptions {
    std::string host = "127.0.0.1";
    int port = 11227;               // 0 picks a free port
    std::filesystem::path dataDir;  // empty: the sample data of the source tree
    std::string pwdDigestSuffix = ":dovrel";
    // The key the payment providers sign their notices with; empty: the settings' or the
    // default data folder's (foundation::payNoticeKeyFile).
    std::filesystem::path payNoticeKeyFile;
    // "yyyy-MM-dd": the server runs as if started on that day (its clock reads that day, at
    // the real time of day, and the samples' days fall relative to it). Empty: the real day.
    std::string startDay;
    // Connections served at once; one more is closed as soon as it is accepted (and logged).
    std::size_t maxConnections = 64;
    // How long a client may take to send a request's head once it has begun.
    std::chrono::milliseconds requestHeadTimeout = std::chrono::seconds(10);
    // Starts a connection's thread; empty: a detached std::thread.
    ConnectionThreads::Starter startThread;
};

class DevServer {
  public:
    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    static std::filesystem::path defaultDataDir();

    // Loads the sample data and binds the port. Throws std::runtime_error on failure (a start
    // day that is not a day too).
    void bind();
    // Serves until stop(); call after bind(). Blocks.
    void run();
    // bind() and run() on a thread of its own.
    void start();
    // Ends run() and joins the thread of start(). Safe to call twice.
    void stop();

    int port() const { return port_; }
    std::string serverBaseAddress() const;  // "http://<host>:<port>/dovrel/servapi/"
    std::string webBaseAddress() const;     // "http://<host>:<port>/dovrel/web/"

    // For adding methods or sample state before start(); handlers run under the server's lock.
    MethodTable& methods() { return methods_; }
    ServerState& state() { return state_; }

  private:
    enum class Transport { Query, Form, RawBody, Multipart };

    void addRoutes();
    void serveMethod(const std::string& name, const httplib::Request& req, httplib::Response& res,
                     Transport transport, std::string body);
    std::string hostForAddresses() const;

    DevServerOptions options_;
    std::unique_ptr<HttpServer> http_;
    MethodTable methods_;
    ServerState state_;
    std::mutex mutex_;  // one call at a time: handlers and the log
    int port_ = -1;
    std::thread thread_;
    std::atomic<bool> runEnded_ = false;
};

}  // namespace devserver
