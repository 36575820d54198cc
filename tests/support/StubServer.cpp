/*
 * Runs an HTTP server on a background thread that records each request and replies with answers
 * set per server method. Each request is decoded into a Request and, under one mutex, matched
 * first against that method's one-shot queue, then its standing answer, else a 404, and appended
 * to the log. Answers can be delayed, cut short or padded with filler streamed in pieces. Tests
 * set answers and read the log from their own thread through the same mutex; the destructor wakes
 * delayed handlers before stopping the server.
 */
#include "tests/support/StubServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/foundation/Url.h"

namespace testsupport {

namespace {

// Splits on '&', then each item at its first '=', percent-decoding both sides; empty items are
// dropped and an item without '=' gets an empty value: "a=1&&b" gives (a,1),(b,"").
StubServer::Pairs decodePairs(const std::string& text) {
    StubServer::Pairs pairs;
    std::size_t start = 0;
    // The empty check keeps an empty text from yielding one empty item; start passing size ends
    // the loop after the last item, including after a trailing '&'.
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            std::size_t eq = item.find('=');
            std::string key = item.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
            pairs.emplace_back(foundation::percentDecode(key, true),
                               foundation::percentDecode(value, true));
        }
        start = end + 1;
    }
    return pairs;
}

StubServer::Request record(const httplib::Request& req) {
    StubServer::Request r;
    r.method = req.method;
    // Only the first '?' splits, so any later '?' stays in the query.
    std::size_t q = req.target.find('?');
    r.path = req.target.substr(0, q);
    r.query = q == std::string::npos ? "" : req.target.substr(q + 1);
    r.queryItems = decodePairs(r.query);
    r.body = req.body;
    r.contentType = req.get_header_value("Content-Type");
    // A multipart request fills both parts (every part) and form (only parts without a file name),
    // so param() also finds multipart fields.
    if (r.contentType.starts_with("application/x-www-form-urlencoded"))
        r.form = decodePairs(r.body);
    for (auto& [name, file] : req.files) {
        r.parts.push_back({file.name, file.content, file.filename, file.content_type});
        if (file.filename.empty())
            r.form.emplace_back(file.name, file.content);
    }
    // For a path without '/', rfind gives npos and npos + 1 wraps to 0, taking the whole path;
    // "/a/b/" gives an empty method.
    r.serverMethod = r.path.substr(r.path.rfind('/') + 1);
    return r;
}

}  // namespace

StubServer::Answer StubServer::Answer::json(const nlohmann::json& value) {
    Answer a;
    a.body = value.dump();
    return a;
}

StubServer::Answer StubServer::Answer::text(std::string body, std::string contentType) {
    Answer a;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

StubServer::Answer StubServer::Answer::failure(int status, std::string body) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

StubServer::Answer StubServer::Answer::filled(std::string body, std::uint64_t fillBytes,
                                              std::optional<std::uint64_t> declaredLength,
                                              std::string contentType) {
    Answer a;
    a.body = std::move(body);
    a.fillBytes = fillBytes;
    a.declaredLength = declaredLength;
    a.contentType = std::move(contentType);
    return a;
}

std::optional<std::string> StubServer::Request::param(const std::string& key) const {
    // Query items are searched before form fields and the first match wins, so a key in both
    // returns its query value.
    for (const Pairs* list : {&queryItems, &form})
        for (auto& [k, v] : *list)
            if (k == key)
                return v;
    return std::nullopt;
}

struct StubServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards standing, once, log and stopping; fillSent is atomic instead because content
    // providers add to it outside this lock.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Answer> standing;
    std::map<std::string, std::deque<Answer>> once;
    std::vector<Request> log;
    std::atomic<std::uint64_t> fillSent{0};
    // One 64 KiB block of spaces reused for every filler piece, so no answer's filler is ever held
    // whole.
    const std::string filler = std::string(64 * 1024, ' ');

    // Called with mutex held. A queued one-shot answer is moved out and consumed; the standing
    // answer is copied so it serves later requests too.
    std::optional<Answer> pick(const std::string& method) {
        auto queued = once.find(method);
        if (queued != once.end() && !queued->second.empty()) {
            Answer a = std::move(queued->second.front());
            queued->second.pop_front();
            return a;
        }
        auto it = standing.find(method);
        if (it == standing.end())
            return std::nullopt;
        return it->second;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Request r = record(req);
        std::optional<Answer> answer;
        {
            std::unique_lock lock(mutex);
            answer = pick(r.serverMethod);
            log.push_back(std::move(r));
            // The request is logged before the delay, so tests already see it while its answer
            // waits; wait_for releases the mutex meanwhile and returns early once the destructor
            // sets stopping.
            if (answer && answer->delay > 0)
                stopped.wait_for(lock, std::chrono::duration<double>(answer->delay),
                                 [this] { return stopping; });
        }
        if (!answer) {
            res.status = 404;
            res.set_content("no answer for this method", "text/plain");
            return;
        }
        res.status = answer->status;
        if (answer->cutAfter) {
            std::string body = answer->body;
            // Content-Length promises the whole body but only sent bytes go out before returning
            // false: a 100-byte body with cutAfter 30 sends 30 of 100. The body is copied because
            // the provider runs after answer is gone.
            std::size_t sent = std::min(*answer->cutAfter, body.size());
            res.set_content_provider(
                body.size(), answer->contentType,
                [body, sent](std::size_t, std::size_t, httplib::DataSink& sink) {
                    sink.write(body.data(), sent);
                    return false;  // drops the connection
                });
            return;
        }
        if (answer->fillBytes > 0 || answer->declaredLength) {
            fill(*answer, res);
            return;
        }
        res.set_content(answer->body, answer->contentType);
    }

    // Sends the body, then the filler a piece at a time as the connection takes it; stops when
    // the client hangs up.
    void fill(const Answer& answer, httplib::Response& res) {
        // Shared by every call of the provider, which outlives handle(), hence held through a
        // shared_ptr.
        struct Sent {
            std::string body;
            std::uint64_t end;  // body and filler
            std::uint64_t at = 0;
        };
        auto sent =
            std::make_shared<Sent>(Sent{answer.body, answer.body.size() + answer.fillBytes});
        auto next = [this, sent](httplib::DataSink& sink) {
            // The first call sends the rest of the body in one write; later calls send filler.
            if (sent->at < sent->body.size()) {
                if (!sink.write(sent->body.data() + sent->at, sent->body.size() - sent->at))
                    return false;
                sent->at = sent->body.size();
                return true;
            }
            // At most one filler block, less at the end: body 10 and fillBytes 100000 give end
            // 100010, pieces 65536 then 34464, then 0, which stops.
            auto piece = static_cast<std::size_t>(
                std::min<std::uint64_t>(filler.size(), sent->end - sent->at));
            if (piece == 0 || !sink.write(filler.data(), piece))
                return false;
            sent->at += piece;
            fillSent += piece;
            return true;
        };
        // The declared length may exceed body plus filler; once the filler runs out first, next
        // returns false and the connection drops.
        if (answer.declaredLength) {
            res.set_content_provider(
                static_cast<std::size_t>(*answer.declaredLength), answer.contentType,
                [next](std::size_t, std::size_t, httplib::DataSink& sink) { return next(sink); });
            return;
        }
        res.set_chunked_content_provider(answer.contentType,
                                         [next, sent](std::size_t, httplib::DataSink& sink) {
                                             // Reaching end finishes the chunked response instead
                                             // of dropping it.
                                             if (sent->at == sent->end) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return next(sink);
                                         });
    }
};

StubServer::StubServer() : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    // Captures Impl by reference; impl_ outlives the server thread, which the destructor joins.
    auto handler = [&d](const httplib::Request& req, httplib::Response& res) {
        d.handle(req, res);
    };
    d.server.Get(".*", handler);
    d.server.Post(".*", handler);
    d.server.Put(".*", handler);
    d.server.Delete(".*", handler);
    d.server.set_keep_alive_timeout(1);
    d.server.set_tcp_nodelay(true);  // no 40 ms wait between headers and body
    d.port = d.server.bind_to_any_port("127.0.0.1");
    d.thread = std::thread([&d] { d.server.listen_after_bind(); });
    // Waits until the server listens, so a test may connect as soon as the constructor returns.
    while (!d.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stopping is set under the lock and every waiter woken before stop(), so a handler inside a delay
// returns at once instead of holding up shutdown.
StubServer::~StubServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

// Binds to port 0 so the system picks a free loopback port, reads that port back, then closes the
// socket without ever listening.
int StubServer::refusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound but never listening, and now free
    return ntohs(addr.sin_port);
}

int StubServer::port() const {
    return impl_->port;
}

std::string StubServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

std::string StubServer::baseAddress() const {
    return origin() + "/dovrel/servapi/";
}

void StubServer::answer(const std::string& serverMethod, const nlohmann::json& json) {
    answer(serverMethod, Answer::json(json));
}

void StubServer::answer(const std::string& serverMethod, Answer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->standing[serverMethod] = std::move(answer);
}

void StubServer::answerOnce(const std::string& serverMethod, Answer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->once[serverMethod].push_back(std::move(answer));
}

// Returns a copy, so the caller can read it while the server keeps logging.
std::vector<StubServer::Request> StubServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

std::vector<StubServer::Request> StubServer::requests(const std::string& serverMethod) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Request> out;
    for (auto& r : impl_->log)
        if (r.serverMethod == serverMethod)
            out.push_back(r);
    return out;
}

// The last to reach the log, i.e. the most recently handled request of that method.
std::optional<StubServer::Request> StubServer::lastRequest(const std::string& serverMethod) const {
    auto all = requests(serverMethod);
    if (all.empty())
        return std::nullopt;
    return all.back();
}

std::size_t StubServer::requestCount(const std::string& serverMethod) const {
    return requests(serverMethod).size();
}

std::uint64_t StubServer::fillBytesSent() const {
    // Read without the mutex; the atomic gives a consistent value.
    return impl_->fillSent;
}

// Clears only the log; standing and queued answers stay.
void StubServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

}  // namespace testsupport
