// Launch to the first drawn tab screen, in process: the application object made, the storyboard
// loaded, the first screen laid out and drawn at 2x. Process start-up and writing a picture are
// not part of it. Goal: at most 40 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainTabVC.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "tests/harness/AppHarness.h"

namespace {

void BM_LaunchToFirstDrawnTabScreen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh shared state, user defaults and a server that answers nothing in time.
        auto harness = std::make_unique<testsupport::AppHarness>();
        state.ResumeTiming();

        harness->launch();
        auto window = harness->window();
        window->layoutIfNeeded();
        ui::render::RenderOptions options;
        gfx::Canvas canvas(window->frame().size, options.scale);
        ui::render::renderInto(canvas, *window, options);
        benchmark::DoNotOptimize(canvas.image());

        state.PauseTiming();
        if (!harness->mainTab() || !harness->mainTab()->selectedViewController() ||
            !harness->mainTab()->selectedViewController()->isVisible()) {
            state.SkipWithError("the first tab screen is not on display");
        }
        harness.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstDrawnTabScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
