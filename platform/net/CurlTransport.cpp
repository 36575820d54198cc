#include "platform/net/CurlTransport.h"

#include <curl/curl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/MultipartFormData.h"

namespace net {

namespace {

constexpr std::size_t kMaxIdleHandles = 8;

void initCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

std::size_t& curlTransfersInFlight() {
    static std::size_t count = 0;
    return count;
}

HttpError::Code errorCode(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Code::TimedOut;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Code::CannotConnect;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::Code::BadUrl;
        default:
            return HttpError::Code::Transport;
    }
}

}  // namespace

struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    HttpResponse response;
    Done done;
    int sendings = 0;
    bool refuseRepeat = false;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() { ++curlTransfersInFlight(); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        --curlTransfersInFlight();
        if (mime)
            curl_mime_free(mime);
        if (headers)
            curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }
};

// Called before each sending of a request; curl sends one again on a new connection when a
// kept-alive one dropped before any answer came. The server may have acted on the first, so a
// request that is not safe to repeat ends there instead.
int CurlTransport::countSending(void* transferPtr, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(transferPtr);
    return ++transfer->sendings > 1 && transfer->refuseRepeat ? CURL_PREREQFUNC_ABORT
                                                              : CURL_PREREQFUNC_OK;
}

// The body is held whole in memory: past its bound the transfer stops (curl ends it with a
// write error) rather than growing without end.
size_t CurlTransport::appendBody(char* data, size_t size, size_t count, void* transferPtr) {
    auto* transfer = static_cast<Transfer*>(transferPtr);
    std::string& body = transfer->response.body;
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBody - body.size()) {
        transfer->tooLarge = true;
        return 0;
    }
    body.append(data, bytes);
    return bytes;
}

std::size_t CurlTransport::inFlightCount() {
    return curlTransfersInFlight();
}

std::shared_ptr<CurlTransport> CurlTransport::create() {
    return std::shared_ptr<CurlTransport>(new CurlTransport());
}

CurlTransport::CurlTransport() {
    initCurlOnce();
    timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    openMulti();
}

CurlTransport::~CurlTransport() {
    releaseLoop();
    closeMulti();
    if (timerFd_ >= 0)
        ::close(timerFd_);
}

void CurlTransport::openMulti() {
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlTransport::onSocketChange);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlTransport::onTimerChange);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

// A finished handle is kept for the next transfer: making one is a good part of a small call,
// and so is resetting it, so only what changes between requests is set again on reuse.
void* CurlTransport::takeIdleHandle() {
    if (idleHandles_.empty()) {
        CURL* easy = curl_easy_init();
        if (easy)
            configureHandle(easy);
        return easy;
    }
    CURL* easy = idleHandles_.back();
    idleHandles_.pop_back();
    return easy;
}

void CurlTransport::configureHandle(void* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &countSending);
}

// A handle that sent a multipart body, failed or sent its request again holds state beyond the
// options set per request (the form, curl's count of re-sendings): it is reset before reuse.
void CurlTransport::keepIdleHandle(void* easy, bool plain) {
    if (idleHandles_.size() >= kMaxIdleHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    if (!plain) {
        curl_easy_reset(easy);
        configureHandle(easy);
    }
    idleHandles_.push_back(easy);
}

// Drops every open transfer without completing it; the loop must already be released.
void CurlTransport::closeMulti() {
    for (void* easy : idleHandles_)
        curl_easy_cleanup(easy);
    idleHandles_.clear();
    for (auto& [easy, transfer] : transfers_)
        curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    sockets_.clear();
    kickPending_ = false;
}

bool CurlTransport::loopAlive() const {
    return loop_ && !loopLife_.expired();
}

void CurlTransport::bindLoop() {
    foundation::RunLoop& main = foundation::RunLoop::main();
    if (loopAlive() && loop_ == &main)
        return;
    if (loop_) {
        // The loop we were busy on is gone (or replaced): curl believes its sockets are still
        // watched there, so start over with a fresh multi handle.
        releaseLoop();
        closeMulti();
        openMulti();
    }
    loop_ = &main;
    loopLife_ = main.lifetime();
    std::weak_ptr<CurlTransport> weak = weak_from_this();
    timerWatch_ = main.watch(timerFd_, foundation::RunLoop::Readable, [weak](int) {
        auto self = weak.lock();
        if (!self)
            return;
        std::uint64_t expirations = 0;
        ssize_t n = ::read(self->timerFd_, &expirations, sizeof expirations);
        (void)n;
        self->act(CURL_SOCKET_TIMEOUT, 0);
    });
}

void CurlTransport::releaseLoop() {
    if (loopAlive()) {
        for (auto& [fd, id] : sockets_)
            loop_->unwatch(id);
        loop_->unwatch(timerWatch_);
    }
    sockets_.clear();
    loop_ = nullptr;
    loopLife_.reset();
    timerWatch_ = 0;
    kickPending_ = false;
}

void CurlTransport::start(const HttpRequest& request, Done done) {
    bindLoop();
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->response.url = request.url;
    transfer->body = request.body;
    CURL* easy = takeIdleHandle();
    transfer->easy = easy;
    if (!easy) {
        failLater(std::move(transfer->done), {HttpError::Code::Transport, "no transfer handle", 0});
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // A declared length past the bound fails the transfer before any of the body is read.
    transfer->maxBody = request.maxAnswerBytes;
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(
                         request.maxAnswerBytes, std::numeric_limits<curl_off_t>::max())));
    long timeoutMs = static_cast<long>(std::ceil(std::max(0.001, request.timeoutInterval) * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // Every sending is counted (a second one means the handle is reset before reuse); only a
    // request that is not safe to repeat is refused one.
    transfer->refuseRepeat = !request.repeatable;
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());

    // No "Expect: 100-continue" round trip before a body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (auto& [name, value] : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // A reused handle still holds the previous request's body and method: each road sets both.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    if (request.form) {
        transfer->mime = curl_mime_init(easy);
        for (auto& part : request.form->parts()) {
            curl_mimepart* p = curl_mime_addpart(transfer->mime);
            curl_mime_name(p, part.name.c_str());
            curl_mime_data(p, part.data.data(), part.data.size());
            if (!part.fileName.empty())
                curl_mime_filename(p, part.fileName.c_str());
            if (!part.mimeType.empty())
                curl_mime_type(p, part.mimeType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
    } else if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->body.size()));
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        failLater(std::move(transfer->done), {HttpError::Code::Transport, "cannot start", 0});
        return;
    }
    transfers_[easy] = std::move(transfer);
}

void CurlTransport::failLater(Done done, HttpError error) {
    foundation::RunLoop::main().defer([done = std::move(done), error] {
        HttpResponse none;
        if (done)
            done(none, &error);
    });
}

int CurlTransport::onSocketChange(void*, int fd, int what, void* selfPtr, void*) {
    auto* self = static_cast<CurlTransport*>(selfPtr);
    if (!self->loopAlive())
        return 0;
    foundation::RunLoop& loop = *self->loop_;
    auto it = self->sockets_.find(fd);
    if (what == CURL_POLL_REMOVE) {
        if (it != self->sockets_.end()) {
            loop.unwatch(it->second);
            self->sockets_.erase(it);
        }
        return 0;
    }
    int events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
        events |= foundation::RunLoop::Readable;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
        events |= foundation::RunLoop::Writable;
    if (it != self->sockets_.end()) {
        loop.setEvents(it->second, events);
        return 0;
    }
    std::weak_ptr<CurlTransport> weak = self->weak_from_this();
    self->sockets_[fd] = loop.watch(fd, events, [weak, fd](int ready) {
        if (auto strong = weak.lock())
            strong->act(fd, ready);
    });
    return 0;
}

int CurlTransport::onTimerChange(void*, long timeoutMs, void* selfPtr) {
    static_cast<CurlTransport*>(selfPtr)->armTimer(timeoutMs);
    return 0;
}

void CurlTransport::armTimer(long timeoutMs) {
    if (timeoutMs == 0)
        kick();  // curl may not be called back from inside its own callback
    // A disarmed timer is left alone: the call is a system call on every small transfer.
    if (timeoutMs <= 0 && !timerArmed_)
        return;
    timerArmed_ = timeoutMs > 0;
    itimerspec spec{};
    if (timeoutMs > 0) {
        spec.it_value.tv_sec = timeoutMs / 1000;
        spec.it_value.tv_nsec = (timeoutMs % 1000) * 1000000L;
    }
    ::timerfd_settime(timerFd_, 0, &spec, nullptr);
}

void CurlTransport::kick() {
    if (kickPending_ || !loopAlive())
        return;
    kickPending_ = true;
    std::weak_ptr<CurlTransport> weak = weak_from_this();
    loop_->defer([weak] {
        auto self = weak.lock();
        if (!self || !self->kickPending_)
            return;
        self->kickPending_ = false;
        self->act(CURL_SOCKET_TIMEOUT, 0);
    });
}

void CurlTransport::act(int fd, int events) {
    auto keep = shared_from_this();  // a completion may drop the last owner
    int mask = 0;
    if (events & foundation::RunLoop::Readable)
        mask |= CURL_CSELECT_IN;
    if (events & foundation::RunLoop::Writable)
        mask |= CURL_CSELECT_OUT;
    int running = 0;
    curl_multi_socket_action(multi_, fd, mask, &running);
    finishDone();
}

void CurlTransport::finishDone() {
    std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end())
            continue;
        CURLcode result = msg->data.result;
        Transfer& t = *it->second;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.statusCode = static_cast<int>(status);
        char* type = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type);
        if (type)
            t.response.contentType = type;
        curl_multi_remove_handle(multi_, t.easy);
        keepIdleHandle(t.easy, result == CURLE_OK && !t.mime && t.sendings <= 1);
        t.easy = nullptr;
        finished.emplace_back(std::move(it->second), result);
        transfers_.erase(it);
    }
    // Caller code runs only after curl is done with this pass.
    for (auto& [transfer, result] : finished) {
        if (!transfer->done)
            continue;
        if (result == CURLE_OK) {
            transfer->done(transfer->response, nullptr);
            continue;
        }
        HttpError error;
        error.code = errorCode(result);
        error.message = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
        if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            error.message =
                "the answer is longer than " + std::to_string(transfer->maxBody) + " bytes";
        error.statusCode = transfer->response.statusCode;
        transfer->done(transfer->response, &error);
    }
    // Idle: leave nothing behind in the loop; the next transfer binds again.
    if (transfers_.empty() && sockets_.empty())
        releaseLoop();
}

}  // namespace net
