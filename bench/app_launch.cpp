// Cold launch to the first drawn home tab: each sample is a fresh process (this program run
// again with --launch-once), so nothing a first launch fills (fonts, storyboard, pictures,
// nibs) is warm. The figure runs from the launch code's start in that process to the home tab
// laid out and drawn at 2x with its menu and a first page of ten rows from a loopback server;
// writing a picture is not part of it. Goal: median at most 40 ms. Starting the process itself
// (loading the shared libraries, static set-up) is shown beside it as process_start_ms, and the
// CPU time the process used until drawn as process_cpu_ms (wall time under load waits for it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "bench/Goal.h"
#include "catalogue/GoodsListMenuView.h"
#include "catalogue/GoodsListVC.h"
#include "common/ComDefine.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLaunchOnce = "--launch-once";
constexpr int kPageRows = 10;
constexpr int kSamples = 15;
constexpr double kGoalMs = 40;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The home tab once its menu and first page are in and laid out.
bool homeTabFilled() {
    auto list =
        std::dynamic_pointer_cast<GoodsListVC>(ui::Application::shared().visibleViewController());
    if (!list || list->dataAry.size() < static_cast<std::size_t>(kPageRows))
        return false;
    auto table = list->tView.lock();
    return table && table->numberOfRowsInSection(0) >= kPageRows;
}

// In the fresh process: a new device pointed at the server, the application launched as main
// launches it on the real clock, until the home tab is drawn. Prints the milliseconds since
// this function began, or "failed".
int launchOnce(int port) {
    auto start = Clock::now();
    testsupport::TempFolder device;
    foundation::UserDefaults::resetStandard(device.path());
    foundation::Settings::reset();
    foundation::Settings::shared().set(def::kSettingServerHost, "127.0.0.1");
    foundation::Settings::shared().set(def::kSettingServerPort, std::to_string(port));
    auto delegate = launchApplication();
    bool filled = foundation::RunLoop::main().runUntil(homeTabFilled, 10.0);
    auto window = ui::Application::shared().keyWindow();
    if (!filled || !window) {
        std::printf("failed\n");
        std::fflush(stdout);
        std::filesystem::remove_all(device.path());
        std::_Exit(1);
    }
    window->layoutIfNeeded();
    ui::render::RenderOptions options;
    gfx::Canvas canvas(window->frame().size, options.scale);
    ui::render::renderInto(canvas, *window, options);
    benchmark::DoNotOptimize(canvas.image());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    std::printf("%.6f %.6f\n", msSince(start), ms(usage.ru_utime) + ms(usage.ru_stime));
    std::fflush(stdout);
    // The application's teardown is not part of a launch; the device folder still goes.
    std::filesystem::remove_all(device.path());
    std::_Exit(0);
}

nlohmann::json homeMenu() {
    return nlohmann::json::array({
        {{"item", "电影:1"}, {"subitem", {"正在热映:11", "即将上映:12"}}},
        {{"item", "演唱会:2"}},
        {{"item", "话剧:3"}},
        {{"item", "音乐会:4"}},
    });
}

nlohmann::json firstPage() {
    nlohmann::json rows = nlohmann::json::array();
    for (int id = 1; id <= kPageRows; ++id) {
        rows.push_back({{"id", id},
                        {"type", id % 2},
                        {"name", "演出 " + std::to_string(id)},
                        {"desc", "一场两个半小时的演出，中场休息十五分钟"},
                        {"showinfo", "2016-01-0" + std::to_string(id % 9 + 1) + " 19:30 大剧院"},
                        {"price", 12800 + id * 100},
                        {"img", ""}});
    }
    return {{"status", 1}, {"msg", ""}, {"data", rows}};
}

struct ChildRun {
    bool ok = false;
    double totalMs = 0;      // from starting the process to the drawn tab
    double inProcessMs = 0;  // from the launch code's start, as the process saw it
    double cpuMs = 0;        // CPU time of the whole process until drawn, start-up included
};

// Starts this program again for one launch and reads what it prints.
ChildRun runChild(int port) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string portText = std::to_string(port);
    std::vector<char*> argv{const_cast<char*>("/proc/self/exe"), const_cast<char*>(kLaunchOnce),
                            portText.data(), nullptr};
    auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char chunk[256];
    ssize_t n;
    while (text.find('\n') == std::string::npos && (n = read(out[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    run.totalMs = msSince(start);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char* end = nullptr;
    run.inProcessMs = std::strtod(text.c_str(), &end);
    run.ok = end != text.c_str() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (run.ok)
        run.cpuMs = std::strtod(end, nullptr);
    return run;
}

void BM_ColdLaunchToDrawnHomeTab(benchmark::State& state) {
    testsupport::StubServer server;
    server.answer("content_menu", homeMenu());
    server.answer("content", firstPage());
    std::vector<double> inProcess, processStart, cpu;
    for (auto _ : state) {
        auto run = runChild(server.port());
        if (!run.ok) {
            state.SkipWithError("the launch did not reach a drawn home tab with its first page");
            return;
        }
        state.SetIterationTime(run.inProcessMs / 1000);
        inProcess.push_back(run.inProcessMs);
        processStart.push_back(run.totalMs - run.inProcessMs);
        cpu.push_back(run.cpuMs);
    }
    benchgoal::record(state, "cold_launch_ms", benchgoal::median(inProcess), kGoalMs, "ms");
    state.counters["process_start_ms"] = benchgoal::median(processStart);
    state.counters["process_cpu_ms"] = benchgoal::median(cpu);
}
BENCHMARK(BM_ColdLaunchToDrawnHomeTab)
    ->Iterations(kSamples)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kLaunchOnce) == 0)
        return launchOnce(std::atoi(argv[2]));
    return benchgoal::runAndSummarise(argc, argv);
}
