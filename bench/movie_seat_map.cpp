// The seat map of a 100 by 100 hall: parsing its string and laying out the seats (the goal is
// at most 2 ms, a tenth of a frame), then drawing it, beside drawing an empty view of the same
// size at 2x.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "movie/MovieSeatView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Renderer.h"

namespace {

constexpr int kSide = 100;
const gfx::Rect kFrame{0, 0, 375, 480};

// Aisles every 20 places, every seventh seat sold.
std::string hall() {
    std::string map;
    for (int r = 0; r < kSide; ++r) {
        if (r > 0)
            map += ';';
        for (int c = 0; c < kSide; ++c) {
            if (c > 0)
                map += ',';
            if (c % 20 == 19) {
                map += '_';
                continue;
            }
            map += fmt::format("{:03}{:03}:{}:{}:{}", r + 1, c + 1, r + 1, c + 1,
                               (r * kSide + c) % 7 == 0 ? 1 : 0);
        }
    }
    return map;
}

void BM_SeatMapParseAndLayout(benchmark::State& state) {
    const std::string map = hall();
    gfx::Image::named(MovieSeatView::kFreeImage);
    gfx::Image::named(MovieSeatView::kTakenImage);
    std::size_t drawn = 0;
    for (auto _ : state) {
        // The map arrives once on a fresh screen; letting the last one go is not timed.
        state.PauseTiming();
        auto view = MovieSeatView::create(kFrame);
        view->maxSelected = 4;
        state.ResumeTiming();
        view->assingData(map);
        drawn = view->subviews().size();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["views"] = static_cast<double>(drawn);
}
BENCHMARK(BM_SeatMapParseAndLayout)->Unit(benchmark::kMillisecond);

void BM_SeatMapDraw(benchmark::State& state) {
    auto view = MovieSeatView::create(kFrame);
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->assingData(hall());
    for (auto _ : state) {
        auto picture = ui::render::renderImage(*view);
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_SeatMapDraw)->Unit(benchmark::kMillisecond);

void BM_EmptyViewDraw(benchmark::State& state) {
    auto view = ui::View::create(kFrame);
    view->setBackgroundColor(gfx::Color::whiteColor());
    for (auto _ : state) {
        auto picture = ui::render::renderImage(*view);
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_EmptyViewDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
