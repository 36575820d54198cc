// Writing one simulator screen (375 by 667 points at 2x) as a PNG file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/graphics/Canvas.h"

namespace {

// A screen-like picture: a bar, rows with text and a button over a light background.
void drawScreen(gfx::Canvas& canvas) {
    canvas.fillRect({0, 0, 375, 667}, gfx::Color::white(0.95));
    canvas.fillRect({0, 0, 375, 64}, gfx::Color::rgb255(36, 188, 255));
    gfx::TextStyle style;
    style.font = gfx::Font::systemFont(15);
    for (int row = 0; row < 11; ++row) {
        // Rows start under the 64-point bar and repeat every 50 points, each filled 49.5 tall so a
        // half point of background shows between them; row 10 spans 564 to 613.5, clear of the
        // button at 622.
        double y = 64 + row * 50;
        canvas.fillRect({0, y, 375, 49.5}, gfx::Color::whiteColor());
        canvas.fillRoundedRect({10, y + 5, 40, 40}, 6, gfx::Color::rgb255(200, 120, 60));
        canvas.drawText("影院 " + std::to_string(row) + " 今天 19:30 3D", {60, y + 4, 220, 22},
                        style);
    }
    canvas.fillRoundedRect({10, 622, 355, 40}, 6, gfx::Color::rgb255(255, 128, 0));
}

void BM_WriteScreenPng(benchmark::State& state) {
    // The argument is the compression enum registered as an int below, turned back into the enum
    // here.
    auto compression = static_cast<gfx::PngCompression>(state.range(0));
    gfx::Canvas canvas({375, 667}, 2);
    // Drawn once before the loop, so only encoding and writing the PNG is timed.
    drawScreen(canvas);
    // Every iteration overwrites this one file.
    auto path = std::filesystem::temp_directory_path() / "bench-screen.png";
    for (auto _ : state) {
        if (!canvas.writePng(path.string(), compression))
            state.SkipWithError("could not write the picture");
    }
    // The size is that of the last write, read before the file is removed from the temporary
    // folder.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteScreenPng)
    ->Arg(static_cast<int>(gfx::PngCompression::Fast))
    ->Arg(static_cast<int>(gfx::PngCompression::Small))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
