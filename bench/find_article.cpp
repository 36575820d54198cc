// The body of a Find article as long as the XML parser takes (2,000,000 lines, 4 MB): read into
// its blocks by the article screen, then the table's height of its one paragraph asked as a
// reload asks it (goal: at most 1 s for both, which took minutes while every line copied the
// text so far), and asked again by later reloads (goal: at most 1 ms, as it is not measured
// again). Each goal figure is the median of the work's thread CPU time (see Goal.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Goal.h"
#include "find/FindDetailVC.h"
#include "platform/net/XmlParser.h"
#include "platform/ui/TableView.h"

namespace {

const std::string& longBody() {
    static const std::string body = [] {
        std::string text = "<a><item type=\"text\">";
        for (int i = 0; i < 2'000'000; ++i)
            text += "x\n";
        return text + "</item></a>";
    }();
    return body;
}

const ui::IndexPath kParagraph = ui::IndexPath::forRow(0, 1);

// The screen with the body read, as the article's answer leaves it.
std::shared_ptr<FindDetailVC> readBody() {
    auto screen = FindDetailVC::create();
    auto parser = net::XmlParser::create(longBody());
    parser->setDelegate(std::static_pointer_cast<net::XmlParserDelegate>(screen));
    parser->parse();
    return screen;
}

void BM_FindArticleLongBody(benchmark::State& state) {
    auto table = ui::TableView::create({0, 0, 375, 617});
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = benchgoal::threadCpuSeconds();
        auto screen = readBody();
        benchmark::DoNotOptimize(screen->heightForRowAtIndexPath(*table, kParagraph));
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    benchgoal::record(state, "find_long_body_ms", benchgoal::median(samples), 1000, "ms");
}
BENCHMARK(BM_FindArticleLongBody)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindArticleLongBodyReload(benchmark::State& state) {
    auto table = ui::TableView::create({0, 0, 375, 617});
    auto screen = readBody();
    screen->heightForRowAtIndexPath(*table, kParagraph);
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = benchgoal::threadCpuSeconds();
        benchmark::DoNotOptimize(screen->heightForRowAtIndexPath(*table, kParagraph));
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
    }
    benchgoal::record(state, "find_long_body_reload_ms", benchgoal::median(samples), 1, "ms");
}
BENCHMARK(BM_FindArticleLongBodyReload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
