// The request layer's cost over a bare transfer: a GET of a 1 KB answer and of a 1 MB answer of
// 2,000 records from a loopback server, through ReqBase (run loop, parse, judge, callbacks)
// against a bare libcurl handle (and, for 1 MB, a bare transfer plus one parse of the answer with
// the layer's own reader).
// The two sides alternate in one loop, so that load on the machine falls on both alike; the
// figure is the median of the pairs' ratios. Goal: at most 1.25 at 1 KB and at 1 MB. The HTTP
// client alone and the parses alone tell the shares.
// Then an answer without end (chunks that never stop) through the HTTP client, in a child
// process so that its peak memory can be read on its own: the call fails once the answer passes
// its bound. Goal: the child's peak resident size at most 100 MB (the parent's own included).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/Goal.h"
#include "common/ComObj.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/JsonResponseParser.h"
#include "request/Requests.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

namespace {

nlohmann::json record(int i) {
    return {{"id", i},
            {"title", fmt::format("演出 {} 的名称", i)},
            {"price", 12800 + i},
            {"place", "大剧院"},
            {"date", "2015-12-27 19:30"},
            {"img", fmt::format("http://127.0.0.1/img/{}.jpg", i)},
            {"desc", std::string(300, 'x')}};
}

std::string answerOf(int records) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < records; ++i)
        data.push_back(record(i));
    return nlohmann::json{{"status", 0}, {"msg", ""}, {"data", data}}.dump();
}

// One stub server and application state for the whole run.
struct World {
    testsupport::TempFolder folder;
    testsupport::StubServer stub;
    std::string small = answerOf(2);
    std::string large = answerOf(2000);

    World() {
        foundation::Log::setSink([](const std::string&) {});
        foundation::UserDefaults::resetStandard(folder.path());
        foundation::Settings::shared().set("serverPort", std::to_string(stub.port()));
        foundation::RunLoop::resetMain();
        resetComObj();
        getComObj()->setUserKey("K");
        stub.answer("small", testsupport::StubServer::Answer::text(small, "application/json"));
        stub.answer("large", testsupport::StubServer::Answer::text(large, "application/json"));
        // A terabyte in chunks: without end, for a client.
        stub.answer("endless", testsupport::StubServer::Answer::filled(R"({"status":0})",
                                                                       std::uint64_t(1) << 40));
    }
    std::string url(const char* method) const { return stub.baseAddress() + method + "?key=K"; }
};

World& world() {
    static World w;
    return w;
}

// A request of the catalogue's shape for the two bench methods.
DOVREL_REQUEST(ReqBenchSmall, "small", key);
DOVREL_REQUEST(ReqBenchLarge, "large", key);

using BenchClock = std::chrono::steady_clock;

double secondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// One GET through the request layer, to its success block; the records it saw.
template <class Req>
std::size_t getThroughReqBase() {
    std::size_t records = 0;
    auto req = Req::create();
    req->p->m_key = getComObj()->userKey();
    bool done = false;
    req->get(
        [&](nlohmann::json& answer) {
            records = answer["data"].size();
            done = true;
        },
        [&](nlohmann::json*) { done = true; });
    req.reset();
    foundation::RunLoop::main().runUntil([&] { return done; }, 30.0);
    return records;
}

size_t keep(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A bare libcurl handle kept for the run, as a client that reuses its connection would be.
class BareTransfer {
  public:
    explicit BareTransfer(std::string url) : url_(std::move(url)), easy_(curl_easy_init()) {
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    ~BareTransfer() { curl_easy_cleanup(easy_); }
    BareTransfer(const BareTransfer&) = delete;
    BareTransfer& operator=(const BareTransfer&) = delete;

    const std::string& get() {
        body_.clear();
        curl_easy_perform(easy_);
        return body_;
    }

  private:
    std::string url_;
    CURL* easy_;
    std::string body_;
};

// Pairs of one GET through the request layer and one bare one, their order swapped every pair.
template <class Req>
void againstBare(benchmark::State& state, const char* method, bool bareParses,
                 const std::string& figure) {
    BareTransfer bare(world().url(method));
    std::vector<double> ratios, reqSeconds, bareSeconds;
    std::size_t records = 0;
    auto bareSide = [&] {
        const std::string& body = bare.get();
        if (bareParses) {
            // The reader the layer parses with, so that the figure measures the layer.
            auto answer = net::JsonResponseParser::parseText(body);
            records += answer["data"].size();
        }
    };
    bool reqFirst = true;
    for (auto _ : state) {
        double req = 0, plain = 0;
        for (int side = 0; side < 2; ++side) {
            auto start = BenchClock::now();
            if ((side == 0) == reqFirst) {
                records += getThroughReqBase<Req>();
                req = secondsSince(start);
            } else {
                bareSide();
                plain = secondsSince(start);
            }
        }
        reqFirst = !reqFirst;
        reqSeconds.push_back(req);
        bareSeconds.push_back(plain);
        ratios.push_back(req / plain);
    }
    benchmark::DoNotOptimize(records);
    state.counters["req_ms"] = benchgoal::median(reqSeconds) * 1000;
    state.counters["bare_ms"] = benchgoal::median(bareSeconds) * 1000;
    benchgoal::record(state, figure, benchgoal::median(ratios), 1.25, "x");
}

void BM_ReqBaseOverBareTransfer_1KB(benchmark::State& state) {
    againstBare<ReqBenchSmall>(state, "small", false, "req_over_bare_1KB");
}
void BM_ReqBaseOverBareTransferAndParse_1MB(benchmark::State& state) {
    againstBare<ReqBenchLarge>(state, "large", true, "req_over_bare_parse_1MB");
}

// The HTTP client alone, to tell its share from the request layer's.
void BM_HttpClient_1KB(benchmark::State& state) {
    world();
    auto& client = *getComObj()->reqObj;
    for (auto _ : state) {
        bool done = false;
        client.GET(
            "small", {{"key", "K"}}, [&](nlohmann::json&) { done = true; },
            [&](const net::HttpError&) { done = true; });
        foundation::RunLoop::main().runUntil([&] { return done; }, 30.0);
    }
}

void parseOnly(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        auto answer = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(answer);
    }
}
void BM_ParseOnly_1KB(benchmark::State& state) {
    parseOnly(state, world().small);
}
void BM_ParseOnly_1MB(benchmark::State& state) {
    parseOnly(state, world().large);
}

// The answer parser the HTTP client uses (depth-limited), to tell its share.
void answerParser(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        auto answer = net::JsonResponseParser::parseText(body);
        benchmark::DoNotOptimize(answer);
    }
}
void BM_AnswerParser_1KB(benchmark::State& state) {
    answerParser(state, world().small);
}
void BM_AnswerParser_1MB(benchmark::State& state) {
    answerParser(state, world().large);
}

// What the child's call ended with: its exit code.
constexpr int kFailed = 0, kSucceeded = 1, kNoEnd = 2;

void BM_EndlessAnswerPeak(benchmark::State& state) {
    const std::string base = world().stub.baseAddress();
    std::vector<double> peak, wall;
    int code = kNoEnd;
    for (auto _ : state) {
        auto start = BenchClock::now();
        pid_t child = fork();
        if (child == 0) {
            // Unbounded, the answer would end here in an allocation failure, not in the machine.
            const rlim_t cap = rlim_t(4) << 30;
            rlimit limit{cap, cap};
            setrlimit(RLIMIT_AS, &limit);
            foundation::RunLoop::resetMain();
            auto client = net::HttpClient::create(base);  // no connection shared with the parent
            int ended = kNoEnd;
            client->GET(
                "endless", {}, [&](nlohmann::json&) { ended = kSucceeded; },
                [&](const net::HttpError&) { ended = kFailed; });
            foundation::RunLoop::main().runUntil([&] { return ended != kNoEnd; }, 60.0);
            std::_Exit(ended);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        wall.push_back(secondsSince(start) * 1000);
        if (!WIFEXITED(status))
            state.SkipWithError("the answer took the process down");
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peak.push_back(usage.ru_maxrss / 1024.0);
    }
    state.counters["failed"] = code == kFailed ? 1 : 0;
    state.counters["endless_answer_ms"] = benchgoal::median(wall);
    benchgoal::record(state, "endless_answer_peak_MB", benchgoal::median(peak), 100, "MB");
}

BENCHMARK(BM_ReqBaseOverBareTransfer_1KB)->Iterations(400)->UseRealTime();
BENCHMARK(BM_ReqBaseOverBareTransferAndParse_1MB)
    ->Iterations(40)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpClient_1KB)->UseRealTime();
BENCHMARK(BM_ParseOnly_1KB)->UseRealTime();
BENCHMARK(BM_ParseOnly_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerParser_1KB)->UseRealTime();
BENCHMARK(BM_AnswerParser_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndlessAnswerPeak)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
