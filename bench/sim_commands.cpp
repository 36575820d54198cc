// The simulator on the real clock, over the application's home tab with its menu and a first
// page from a loopback server: a command that changes nothing visible ("show": settle, print
// the outline, draw the shot), and a shot alone (draw, write the PNG, point latest.png at it).
// Goals: a command that changes nothing returns in at most 30 ms (median wall time); a whole
// shot costs at most 10 ms (median CPU time of the simulator's thread, wall time beside it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Goal.h"
#include "catalogue/GoodsListVC.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "sim/AppSession.h"
#include "sim/LaunchOptions.h"
#include "sim/Simulator.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

namespace {

using BenchClock = std::chrono::steady_clock;

double msSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// Milliseconds each step took: CPU time of this thread, and wall time.
struct StepTimes {
    std::vector<double> cpu, wall;

    template <class Step>
    auto operator()(Step&& step) {
        auto start = BenchClock::now();
        double cpuStart = benchgoal::threadCpuSeconds();
        auto result = step();
        cpu.push_back((benchgoal::threadCpuSeconds() - cpuStart) * 1000);
        wall.push_back(msSince(start));
        return result;
    }
};

nlohmann::json homePage() {
    nlohmann::json rows = nlohmann::json::array();
    for (int id = 1; id <= 10; ++id) {
        rows.push_back({{"id", id},
                        {"type", id % 2},
                        {"name", "演出 " + std::to_string(id)},
                        {"desc", "一场两个半小时的演出"},
                        {"showinfo", "19:30 大剧院"},
                        {"price", 12800},
                        {"img", ""}});
    }
    return {{"status", 1}, {"msg", ""}, {"data", rows}};
}

// The application launched as the simulator launches it, on the real clock against a stub
// server, a simulator drawing to a folder of its own; torn down in the simulator's order.
class HomeTabSession {
  public:
    HomeTabSession() {
        foundation::Log::setSink([](const std::string&) {});
        server_.answer("content_menu",
                       nlohmann::json::array({{{"item", "电影:1"}}, {{"item", "演唱会:2"}}}));
        server_.answer("content", homePage());
        sim::LaunchOptions launch;
        launch.dataFolder = device_.path() / "data";
        launch.settingsFile = device_.path() / "settings.json";  // none there: no settings
        launch.serverHost = server_.host();
        launch.serverPort = server_.port();
        app_ = std::make_unique<sim::AppSession>(launch);
        sim::SimulatorOptions options;
        options.shotsFolder = device_.path() / "shots";
        simulator_ = std::make_unique<sim::Simulator>(out_, options);
        simulator_->setBusyCheck(&sim::AppSession::networkBusy);
        app_->launch();
        simulator_->settle();
        auto list = std::dynamic_pointer_cast<GoodsListVC>(
            ui::Application::shared().visibleViewController());
        ready_ = list && list->dataAry.size() == 10;
    }
    ~HomeTabSession() {
        simulator_.reset();
        app_.reset();
        foundation::Log::setSink(nullptr);
    }
    HomeTabSession(const HomeTabSession&) = delete;
    HomeTabSession& operator=(const HomeTabSession&) = delete;

    bool ready() const { return ready_; }
    sim::Simulator& simulator() { return *simulator_; }
    // What the simulator printed since the last call.
    std::string takeOutput() {
        std::string text = out_.str();
        out_.str("");
        return text;
    }

  private:
    testsupport::StubServer server_;
    testsupport::TempFolder device_;
    std::ostringstream out_;
    std::unique_ptr<sim::AppSession> app_;
    std::unique_ptr<sim::Simulator> simulator_;
    bool ready_ = false;
};

void BM_CommandThatChangesNothing(benchmark::State& state) {
    HomeTabSession session;
    if (!session.ready()) {
        state.SkipWithError("the home tab did not fill");
        return;
    }
    StepTimes times;
    for (auto _ : state) {
        auto result = times([&] { return session.simulator().runLine("show"); });
        if (!result.ok)
            state.SkipWithError("show failed");
        session.takeOutput();
    }
    // Wall time: a command that waits for nothing must not wait, which CPU time would not show.
    benchgoal::record(state, "unchanged_command_ms", benchgoal::median(times.wall), 30, "ms");
    state.counters["unchanged_command_cpu_ms"] = benchgoal::median(times.cpu);
}
BENCHMARK(BM_CommandThatChangesNothing)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_WholeShot(benchmark::State& state) {
    HomeTabSession session;
    if (!session.ready()) {
        state.SkipWithError("the home tab did not fill");
        return;
    }
    StepTimes times;
    int number = 0;
    for (auto _ : state) {
        auto path =
            times([&] { return session.simulator().shot("shot-" + std::to_string(number++)); });
        if (path.empty())
            state.SkipWithError("the shot was not written");
    }
    benchgoal::record(state, "whole_shot_ms", benchgoal::median(times.cpu), 10, "ms");
    state.counters["whole_shot_wall_ms"] = benchgoal::median(times.wall);
}
BENCHMARK(BM_WholeShot)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
