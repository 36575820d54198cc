#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpTypes.h"

namespace net {

// The transfers of one client on libcurl's multi interface, driven by the main run loop: its
// sockets are watched by the loop and its time-outs come from a timer descriptor that the loop
// also watches (curl counts real time, so a manual loop clock must not hold its time-outs back).
// Completions run from the loop, never inside start(). A transport binds to the loop that is
// main when a transfer starts and lets go of it when idle; if that loop is replaced while
// transfers are open on it (tests), they are dropped without completing.
class CurlTransport : public std::enable_shared_from_this<CurlTransport> {
  public:
    // error is none when an answer came back, whatever its status; an answer longer than the
    // request's maxAnswerBytes is not read on and ends in an error.
    using Done = std::function<void(HttpResponse& response, const HttpError* error)>;

    static std::shared_ptr<CurlTransport> create();
    ~CurlTransport();
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(const HttpRequest& request, Done done);
    std::size_t activeCount() const { return transfers_.size(); }
    // Transfers started and not yet ended, over every transport of the process: whether the
    // application still waits for a server, whichever client asked.
    static std::size_t inFlightCount();

  private:
    struct Transfer;
    CurlTransport();

    static int onSocketChange(void* easy, int fd, int what, void* self, void* socketData);
    static int onTimerChange(void* multi, long timeoutMs, void* self);
    static int countSending(void* transfer, char*, char*, int, int);
    static size_t appendBody(char* data, size_t size, size_t count, void* transfer);

    bool loopAlive() const;
    void bindLoop();
    void releaseLoop();
    void* takeIdleHandle();
    static void configureHandle(void* easy);
    void keepIdleHandle(void* easy, bool plain);
    void openMulti();
    void closeMulti();
    void armTimer(long timeoutMs);
    void kick();
    void act(int fd, int events);
    void finishDone();
    void failLater(Done done, HttpError error);

    void* multi_ = nullptr;  // CURLM
    int timerFd_ = -1;
    foundation::RunLoop* loop_ = nullptr;
    std::weak_ptr<const void> loopLife_;  // expires when loop_ is destroyed
    foundation::RunLoop::WatchId timerWatch_ = 0;
    std::map<int, foundation::RunLoop::WatchId> sockets_;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by easy handle
    std::vector<void*> idleHandles_;                        // CURL
    bool kickPending_ = false;
    bool timerArmed_ = false;
};

}  // namespace net
