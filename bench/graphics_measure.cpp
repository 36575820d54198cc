// Measuring short texts, as table screens do for every row they show; measuring and drawing
// the longest texts a server can send (goal: 100 ms each).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextMeasure.h"

namespace {

std::vector<std::string> shortTexts() {
    const char* parts[] = {"电影", "演出", "￥35.00", "万达影城", "Find",         "今天 19:30",
                           "3D",   "座位", "已售罄",  "Lv3",      "北京市朝阳区", "电子票"};
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i)
        texts.push_back(std::string(parts[i % 12]) + parts[(i / 12) % 12] + std::to_string(i));
    return texts;
}

void BM_Measure10000ShortTexts(benchmark::State& state) {
    auto texts = shortTexts();
    const gfx::Font font = gfx::Font::systemFont(13);
    for (auto _ : state) {
        double total = 0;
        for (const auto& text : texts)
            total += gfx::TextMeasure::boundingRect(text, font, {300, 2000}).height();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Measure10000ShortTexts)->Unit(benchmark::kMillisecond);

std::string repeated(const std::string& part, std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += part;
    return text;
}

// The text of the case: a failure message of one word, an article body of short lines, a word
// of a quarter million letters, four megabytes of mixed text.
std::string longText(int which) {
    switch (which) {
        case 0:
            return std::string(65536, 'x');
        case 1:
            return repeated("short line\n", 200 * 1024);
        case 2:
            return std::string(262144, 'a');
        default:
            return repeated("电影 movie 演出", 4 << 20);
    }
}

// Measured in a table cell's box, then drawn in a label the size of the screen.
void BM_MeasureAndDrawLongText(benchmark::State& state) {
    const std::string text = longText(static_cast<int>(state.range(0)));
    const gfx::Font font = gfx::Font::systemFont(13);
    gfx::Canvas canvas({375, 667}, 2);
    gfx::TextStyle style{font, gfx::Color::black(), gfx::TextAlignment::Left, 0};
    style.maxHeight = 667;
    for (auto _ : state) {
        double height = gfx::TextMeasure::boundingRect(text, font, {300, 2000}).height();
        benchmark::DoNotOptimize(height);
        canvas.clear();
        canvas.drawText(text, {0, 0, 375, 667}, style);
    }
}
BENCHMARK(BM_MeasureAndDrawLongText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
