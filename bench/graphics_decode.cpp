// Hostile pictures, each checked and decoded as the picture worker does, in a child process so
// that its peak memory can be read on its own (the parent's own few tens of megabytes included).
// Goals: each hostile one refused or decoded within 1 s and with the process under 300 MB (an
// ordinary picture at the pixel limit beside them, without a goal); a web page of 64 copies of
// one large picture, under as many addresses, shown within 5 s and 300 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Goal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/DecodablePicture.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/WebView.h"
#include "tests/graphics/ProgressiveJpeg.h"
#include "tests/graphics/ZeroPng.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kShown = 0, kRefused = 3, kFailed = 4;
constexpr rlim_t kChildMemory = rlim_t(4) << 30;

struct ChildRun {
    bool exited = false;
    int code = 0;
    double peakMB = 0;
    double wallMs = 0;  // of the part the work measured itself
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs the work in a child process; its exit code is the work's answer. The work sets the
// milliseconds of the part it measures (its setup left out).
template <typename Work>
ChildRun inChild(Work work) {
    int times[2];
    if (pipe(times) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        rlimit cap{kChildMemory, kChildMemory};
        setrlimit(RLIMIT_AS, &cap);
        double ms = 0;
        int code = work(ms);
        [[maybe_unused]] ssize_t n = write(times[1], &ms, sizeof ms);
        std::_Exit(code);
    }
    close(times[1]);
    ChildRun run;
    [[maybe_unused]] ssize_t n = read(times[0], &run.wallMs, sizeof run.wallMs);
    close(times[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.peakMB = usage.ru_maxrss / 1024.0;
    return run;
}

std::vector<std::uint8_t> pictureOf(int kind) {
    switch (kind) {
        case 0:  // 16-bit RGBA, interlaced, at the pixel limit
            return gfxtest::zeroPng(4096, 4096, 16, gfxtest::PngColour::Rgba, true);
        case 1: {  // 5,000 progressive scans behind a fill byte before the start marker
            auto bytes = gfxtest::progressiveJpeg(1024, 1024, {76, 85, 255},
                                                  gfxtest::manyScanScript(3, 5000));
            bytes.insert(bytes.begin() + 1, 0xFF);
            return bytes;
        }
        default:  // an ordinary 8-bit RGBA picture at the pixel limit
            return gfxtest::zeroPng(4096, 4096, 8, gfxtest::PngColour::Rgba, false);
    }
}

const char* const kPictureNames[] = {"deep interlaced PNG", "filled many-scan JPEG",
                                     "ordinary PNG at the limit"};
const char* const kFigures[] = {"deep_png", "filled_jpeg", "limit_png"};

void BM_DecodeHostilePicture(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(pictureOf(kind));
    state.SetLabel(kPictureNames[kind]);
    std::vector<double> wall, peak;
    int code = kFailed;
    for (auto _ : state) {
        ChildRun run = inChild([&](double& ms) {
            auto start = std::chrono::steady_clock::now();
            auto picture = gfx::DecodablePicture::check(bytes);
            bool shown = picture && picture->decode();
            ms = msSince(start);
            return shown ? kShown : kRefused;
        });
        if (!run.exited)
            state.SkipWithError("the picture took the process down");
        code = run.code;
        wall.push_back(run.wallMs);
        peak.push_back(run.peakMB);
    }
    const std::string name = kFigures[kind];
    if (kind == 2) {
        // The ordinary picture is the yardstick: its figures have no goal.
        state.counters[name + "_ms"] = benchgoal::median(wall);
        state.counters[name + "_peak_MB"] = benchgoal::median(peak);
    } else {
        benchgoal::record(state, name + "_ms", benchgoal::median(wall), 1000, "ms");
        benchgoal::record(state, name + "_peak_MB", benchgoal::median(peak), 300, "MB");
    }
    state.counters["shown"] = code == kShown ? 1 : 0;
}
BENCHMARK(BM_DecodeHostilePicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The page loads in the child, its pictures already in the disk cache: what is measured is the
// page's own work from the request to the end of the load, not the stand-in server's serving.
int showPageOfCopies(double& ms) {
    foundation::RunLoop::resetMain();
    testsupport::TempFolder data;
    foundation::UserDefaults::resetStandard(data.path());
    net::WebImageLoader::resetShared();
    testsupport::StubServer stub;
    auto png = gfxtest::zeroPng(4096, 4096, 8, gfxtest::PngColour::Rgba, false);
    stub.answer("poster.png",
                testsupport::StubServer::Answer::text({png.begin(), png.end()}, "image/png"));
    std::string page = "<body>";
    for (int i = 0; i < 64; ++i) {
        const std::string address = "poster.png?v=" + std::to_string(i);
        page += "<img src='" + address + "'>";
        net::WebImageLoader::shared().cache().storeOnDisk(stub.origin() + "/web/" + address, png);
    }
    stub.answer("page.html", testsupport::StubServer::Answer::text(page + "</body>", "text/html"));
    auto web = ui::WebView::create({0, 0, 375, 667});
    auto start = std::chrono::steady_clock::now();
    web->loadRequest(ui::UrlRequest::requestWithUrl(stub.origin() + "/web/page.html"));
    bool done = foundation::RunLoop::main().runUntil(
        [&] { return stub.requestCount("page.html") == 1 && !web->isLoading(); }, 120.0);
    ms = msSince(start);
    return done && stub.requestCount("poster.png") == 0 ? kShown : kFailed;
}

void BM_PageOfLargePictureCopies(benchmark::State& state) {
    std::vector<double> wall, peak;
    for (auto _ : state) {
        ChildRun run = inChild(showPageOfCopies);
        if (!run.exited || run.code != kShown)
            state.SkipWithError("the page did not finish");
        wall.push_back(run.wallMs);
        peak.push_back(run.peakMB);
    }
    benchgoal::record(state, "page_copies_ms", benchgoal::median(wall), 5000, "ms");
    benchgoal::record(state, "page_copies_peak_MB", benchgoal::median(peak), 300, "MB");
}
BENCHMARK(BM_PageOfLargePictureCopies)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
