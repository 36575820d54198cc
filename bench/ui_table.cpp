#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/Goal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#if __has_include("platform/ui/render/Renderer.h")
#include "platform/ui/render/Renderer.h"
#define DOVREL_HAVE_RENDERER 1
#endif

namespace {

constexpr int kRows = 100000;

// A long list of rows of varying heights, each a prototype cell with a text label.
class LongList : public ui::TableViewDataSource {
  public:
    long cellsMade = 0;
    int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        return 44 + (ip.row * 37) % 61;
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText("第" + std::to_string(ip.row) + "行");
        return cell;
    }
};

std::shared_ptr<ui::TableView> makeTable(const std::shared_ptr<LongList>& list) {
    auto table = ui::TableView::create({0, 0, 375, 667});
    std::weak_ptr<LongList> weak = list;
    table->registerPrototype("row", [weak] {
        if (auto l = weak.lock())
            ++l->cellsMade;
        return ui::TableViewCell::create();
    });
    table->setDataSource(list);
    table->reloadData();
    return table;
}

// Resident memory now (not the peak), from /proc.
double currentRssKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

// Scrolls a table of 100,000 rows from top to bottom, a third of a screen per step; one pass
// per iteration. The first pass is untimed: it makes the cells and finds how many are on the
// screen at most. Goals: at most that many + 3 cells made; resident memory after each later
// pass no larger than after the first.
void BM_TableFullScroll(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto list = std::make_shared<LongList>();
    auto table = makeTable(list);
    double rssAfterReload = currentRssKb();
    double bottom = table->maximumContentOffset().y;
    constexpr double kStep = 222;  // a third of the screen
    auto pass = [&] {
        table->setContentOffset({0, 0});
        for (double y = 0; y < bottom; y += kStep)
            table->setContentOffset({0, y});
        table->setContentOffset({0, bottom});
    };
    std::size_t maxVisible = 0;
    for (double y = 0; y < bottom; y += kStep) {
        table->setContentOffset({0, y});
        maxVisible = std::max(maxVisible, table->visibleCells().size());
    }
    double rssAfterFirstPass = currentRssKb();
    double rssMaxLater = rssAfterFirstPass;
    for (auto _ : state) {
        pass();
        state.PauseTiming();
        rssMaxLater = std::max(rssMaxLater, currentRssKb());
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["max_visible"] = static_cast<double>(maxVisible);
    state.counters["rss_after_reload_kb"] = rssAfterReload;
    state.counters["rss_after_first_pass_kb"] = rssAfterFirstPass;
    benchgoal::record(state, "cells_over_visible",
                      static_cast<double>(list->cellsMade) - static_cast<double>(maxVisible), 3,
                      "");
    benchgoal::record(state, "rss_growth_after_pass1_kb", rssMaxLater - rssAfterFirstPass, 0, "KB");
    foundation::RunLoop::resetMain();
}
BENCHMARK(BM_TableFullScroll)->Iterations(4)->Unit(benchmark::kMillisecond);

#ifdef DOVREL_HAVE_RENDERER
// Draws one screen of the same table, to weigh a full scroll against it.
void BM_TableDrawOneScreen(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto list = std::make_shared<LongList>();
    auto table = makeTable(list);
    for (auto _ : state) {
        auto image = ui::render::renderImage(*table);
        benchmark::DoNotOptimize(image.get());
    }
    foundation::RunLoop::resetMain();
}
BENCHMARK(BM_TableDrawOneScreen)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
