// Sign-in tries with made-up names of 15 MB of bytes that are no characters (UTF-8 continuation
// bytes), as a client may send them: twelve names tried once each, then one of them until the
// fifth try, the one that is logged. The figure is the heap the stand-in server still holds after
// the tries (goal: at most 1 MB; a refused name is neither counted nor kept), with the bytes
// logged beside it. Each of three samples starts from a fresh server state with the sample data.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench/Goal.h"
#include "devserver/Call.h"
#include "devserver/DevServer.h"
#include "devserver/MethodTable.h"
#include "devserver/PasswordDigest.h"
#include "devserver/SampleData.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AllMethods.h"
#include "platform/foundation/Log.h"

namespace {

constexpr std::size_t kNameBytes = 15u << 20;
constexpr int kNames = 12;
constexpr int kTriesLogged = 5;
constexpr const char* kSuffix = ":dovrel";

// Bytes the heap has handed out and not had back.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_SignInNamesOfStrayBytes(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.emplace_back(kNameBytes, static_cast<char>(0x80 + i));
    const std::string pwd = devserver::passwordDigest("wrong", kSuffix);
    devserver::MethodTable methods;
    devserver::addAllMethods(methods);

    std::size_t logged = 0;
    foundation::Log::setSink([&logged](const std::string& line) { logged += line.size(); });
    std::vector<double> keptMB;
    for (auto _ : state) {
        state.PauseTiming();
        devserver::ServerState server;
        devserver::loadSampleData(devserver::DevServer::defaultDataDir(), kSuffix, server);
        logged = 0;
        const double before = heapInUse();
        state.ResumeTiming();
        auto tryName = [&](const std::string& uid) {
            auto answer =
                methods.dispatch(devserver::Call("login", {{"uid", uid}, {"pwd", pwd}}), server);
            benchmark::DoNotOptimize(answer);
        };
        for (const std::string& name : names)
            tryName(name);
        for (int i = 1; i < kTriesLogged; ++i)
            tryName(names.front());
        keptMB.push_back((heapInUse() - before) / (1 << 20));
    }
    foundation::Log::setSink(nullptr);
    state.counters["signin_logged_KB"] = static_cast<double>(logged) / 1024;
    benchgoal::record(state, "signin_kept_MB", benchgoal::median(keptMB), 1, "MB");
}
BENCHMARK(BM_SignInNamesOfStrayBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
