#pragma once

// A benchmark figure held against its goal. The machine is shared and noisy, so a figure is a
// median (or a median of paired ratios) over samples taken in one run, never one timing. Each
// figure is set as counters (the figure, its goal, over_goal 0 or 1) and printed once more after
// the run with its verdict, and a figure over its goal says so plainly. Timings never fail a
// test: the programs run under CTest only to prove they still run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchgoal {

struct Figure {
    double value = 0;
    double goal = 0;
    std::string unit;
    bool holds() const { return value <= goal; }
};

// By name; a benchmark run again replaces its figure.
inline std::map<std::string, Figure>& figures() {
    static std::map<std::string, Figure> all;
    return all;
}

// CPU seconds this thread has run: what work on one thread costs, whatever else the machine
// runs at the time (wall time on a loaded machine mostly measures the others).
inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// Sets the figure's counters on the state and keeps it for the summary.
inline void record(benchmark::State& state, const std::string& name, double value, double goal,
                   const std::string& unit) {
    Figure figure{value, goal, unit};
    state.counters[name] = value;
    state.counters[name + "_goal"] = goal;
    state.counters[name + "_over_goal"] = figure.holds() ? 0 : 1;
    figures()[name] = figure;
}

// BENCHMARK_MAIN's body, then one line per figure: its value, its goal, and whether it holds.
inline int runAndSummarise(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!figures().empty())
        std::printf("figures against their goals:\n");
    for (const auto& [name, figure] : figures()) {
        std::printf("  %-28s %10.3f %-3s goal <= %g %s  %s\n", name.c_str(), figure.value,
                    figure.unit.c_str(), figure.goal, figure.unit.c_str(),
                    figure.holds() ? "holds" : "OVER GOAL");
    }
    return 0;
}

}  // namespace benchgoal
