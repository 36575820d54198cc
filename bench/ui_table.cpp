#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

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

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Scrolls a table of 100,000 rows from top to bottom, a third of a screen per step.
void BM_TableFullScroll(benchmark::State& state) {
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto list = std::make_shared<LongList>();
    auto table = makeTable(list);
    double bottom = table->maximumContentOffset().y;
    constexpr double kStep = 222;  // a third of the screen
    // One untimed pass to see how many cells are on the screen at most.
    std::size_t maxVisible = 0;
    for (double y = 0; y < bottom; y += kStep) {
        table->setContentOffset({0, y});
        maxVisible = std::max(maxVisible, table->visibleCells().size());
    }
    long rssBefore = maxRssKb();
    for (auto _ : state) {
        table->setContentOffset({0, 0});
        for (double y = 0; y < bottom; y += kStep)
            table->setContentOffset({0, y});
        table->setContentOffset({0, bottom});
    }
    state.counters["rows"] = kRows;
    state.counters["cells_made"] = static_cast<double>(list->cellsMade);
    state.counters["max_visible"] = static_cast<double>(maxVisible);
    state.counters["rss_growth_kb"] = static_cast<double>(maxRssKb() - rssBefore);
    foundation::RunLoop::resetMain();
}
BENCHMARK(BM_TableFullScroll)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
