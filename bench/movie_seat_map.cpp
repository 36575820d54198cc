// The seat map of a 100 by 100 hall, in a 375 by 480 view drawn at 2x: parsing its string and
// laying it out (goal: at most 2 ms), its first drawing (goal: at most 4 ms, a quarter of a
// frame), a pick and the drawing after it (goal: at most 1 ms); beside them an empty view of
// the same size. Then a 1,000 by 1,000 hall (17.5 MB of string): opened, drawn and picked
// (goal: at most 1 s and 100 MB), with the memory it holds while shown. Each goal figure is the
// median of the work's thread CPU time (see Goal.h).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <malloc.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "bench/Goal.h"
#include "movie/MovieSeatView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/render/Renderer.h"

namespace {

const gfx::Rect kFrame{0, 0, 375, 480};

// Aisles every 20 places, every seventh seat sold.
std::string hall(int side) {
    std::string map;
    map.reserve(static_cast<std::size_t>(side) * side * 18);
    for (int r = 0; r < side; ++r) {
        if (r > 0)
            map += ';';
        for (int c = 0; c < side; ++c) {
            if (c > 0)
                map += ',';
            if (c % 20 == 19) {
                map += '_';
                continue;
            }
            map += fmt::format("{:04}{:04}:{}:{}:{}", r + 1, c + 1, r + 1, c + 1,
                               (r * side + c) % 7 == 0 ? 1 : 0);
        }
    }
    return map;
}

const std::string& smallHall() {
    static const std::string map = hall(100);
    return map;
}

void loadSeatImages() {
    gfx::Image::named(MovieSeatView::kFreeImage);
    gfx::Image::named(MovieSeatView::kTakenImage);
    gfx::Image::named(MovieSeatView::kPickedImage);
}

// Bytes the heap has handed out and not had back.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The largest resident memory of the process so far.
double peakResidentBytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

void BM_SeatMapParseAndLayout(benchmark::State& state) {
    const std::string& map = smallHall();
    loadSeatImages();
    std::size_t views = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        // The map arrives once on a fresh screen; letting the last one go is not timed.
        state.PauseTiming();
        auto view = MovieSeatView::create(kFrame);
        view->maxSelected = 4;
        std::string copy = map;
        state.ResumeTiming();
        const double start = benchgoal::threadCpuSeconds();
        view->assingData(std::move(copy));
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        views = view->subviews().size() + 1;
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["views"] = static_cast<double>(views);
    benchgoal::record(state, "seat_parse_layout_ms", benchgoal::median(samples), 2, "ms");
}
BENCHMARK(BM_SeatMapParseAndLayout)->Unit(benchmark::kMillisecond);

// The first drawing of a freshly given hall.
void BM_SeatMapDraw(benchmark::State& state) {
    loadSeatImages();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = MovieSeatView::create(kFrame);
        view->setBackgroundColor(gfx::Color::whiteColor());
        view->assingData(smallHall());
        state.ResumeTiming();
        const double start = benchgoal::threadCpuSeconds();
        auto picture = ui::render::renderImage(*view);
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        benchmark::DoNotOptimize(picture.get());
        state.PauseTiming();
        view.reset();
        picture.reset();
        state.ResumeTiming();
    }
    benchgoal::record(state, "seat_draw_ms", benchgoal::median(samples), 4, "ms");
}
BENCHMARK(BM_SeatMapDraw)->Unit(benchmark::kMillisecond);

// A finger on a free seat (picking or unpicking it), then the hall drawn again on the canvas
// that shows it, as the simulator keeps one canvas for every frame.
void BM_SeatMapPickAndRedraw(benchmark::State& state) {
    loadSeatImages();
    auto view = MovieSeatView::create(kFrame);
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->maxSelected = 4;
    view->assingData(smallHall());
    gfx::Canvas canvas(kFrame.size, 2);
    ui::render::renderInto(canvas, *view);
    const gfx::Point seat = view->placeFrame(50, 51).center();
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = benchgoal::threadCpuSeconds();
        ui::UserInput::tap(view, seat);
        ui::render::renderInto(canvas, *view);
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        benchmark::DoNotOptimize(canvas.image().get());
    }
    benchgoal::record(state, "seat_pick_redraw_ms", benchgoal::median(samples), 1, "ms");
}
BENCHMARK(BM_SeatMapPickAndRedraw)->Unit(benchmark::kMillisecond);

void BM_EmptyViewDraw(benchmark::State& state) {
    auto view = ui::View::create(kFrame);
    view->setBackgroundColor(gfx::Color::whiteColor());
    for (auto _ : state) {
        auto picture = ui::render::renderImage(*view);
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_EmptyViewDraw)->Unit(benchmark::kMillisecond);

// A hall of a million places: given, drawn, a seat picked and drawn again. "held_MB" is the
// memory the shown hall holds (its string included); "peak_RSS_MB" the process's largest
// resident size (run this benchmark alone for the hall's own figure).
void BM_SeatMapMillionOpenDrawPick(benchmark::State& state) {
    loadSeatImages();
    double held = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        std::string map = hall(1000);
        state.ResumeTiming();
        const double start = benchgoal::threadCpuSeconds();
        auto view = MovieSeatView::create(kFrame);
        view->setBackgroundColor(gfx::Color::whiteColor());
        view->maxSelected = 4;
        view->assingData(std::move(map));
        ui::render::renderImage(*view);
        ui::UserInput::tap(view, view->placeFrame(500, 501).center());
        auto picture = ui::render::renderImage(*view);
        samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        benchmark::DoNotOptimize(picture.get());
        state.PauseTiming();
        held = heapInUse() - before;
        view.reset();
        picture.reset();
        state.ResumeTiming();
    }
    state.counters["held_MB"] = held / 1e6;
    benchgoal::record(state, "seat_million_open_ms", benchgoal::median(samples), 1000, "ms");
    benchgoal::record(state, "seat_million_peak_rss_MB", peakResidentBytes() / 1e6, 100, "MB");
}
BENCHMARK(BM_SeatMapMillionOpenDrawPick)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
