// The request layer's cost over a bare transfer: a GET of a 1 KB answer and of a 1 MB answer of
// 2,000 records from a loopback server, through ReqBase (run loop, parse, judge, callbacks)
// and through a bare libcurl handle; and the JSON parse of each answer alone.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <fmt/format.h>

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

template <class Req>
void throughReqBase(benchmark::State& state) {
    World& w = world();
    std::size_t records = 0;
    for (auto _ : state) {
        auto req = Req::create();
        req->p->m_key = getComObj()->userKey();
        bool done = false;
        req->get(
            [&](nlohmann::json& answer) {
                records += answer["data"].size();
                done = true;
            },
            [&](nlohmann::json*) { done = true; });
        req.reset();
        foundation::RunLoop::main().runUntil([&] { return done; }, 30.0);
    }
    benchmark::DoNotOptimize(records);
    const std::string& body = Req().action == "small" ? w.small : w.large;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

size_t keep(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void bareCurl(benchmark::State& state, const char* method) {
    World& w = world();
    CURL* easy = curl_easy_init();
    std::string body;
    std::string url = w.url(method);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        curl_easy_perform(easy);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    curl_easy_cleanup(easy);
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

void BM_ReqBase_1KB(benchmark::State& state) {
    throughReqBase<ReqBenchSmall>(state);
}
void BM_BareCurl_1KB(benchmark::State& state) {
    bareCurl(state, "small");
}
void BM_ReqBase_1MB(benchmark::State& state) {
    throughReqBase<ReqBenchLarge>(state);
}
void BM_BareCurl_1MB(benchmark::State& state) {
    bareCurl(state, "large");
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
void BM_AnswerParser_1MB(benchmark::State& state) {
    const std::string& body = world().large;
    for (auto _ : state) {
        auto answer = net::JsonResponseParser::parseText(body);
        benchmark::DoNotOptimize(answer);
    }
}

BENCHMARK(BM_ReqBase_1KB)->UseRealTime();
BENCHMARK(BM_HttpClient_1KB)->UseRealTime();
BENCHMARK(BM_BareCurl_1KB)->UseRealTime();
BENCHMARK(BM_ReqBase_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurl_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly_1KB)->UseRealTime();
BENCHMARK(BM_ParseOnly_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerParser_1MB)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
