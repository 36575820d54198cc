// Measuring short texts, as table screens do for every row they show; measuring and drawing
// the longest texts a server can send (goal: 100 ms each), in a screen's box and in the
// largest, as a title's width is measured.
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
// of a quarter million letters, four megabytes of mixed text; then texts that never fill a
// line: a failure message of a million tabs, a million tabs and spaces taking turns, letters
// among runs of invisible spaces.
std::string longText(int which) {
    switch (which) {
        case 0:
            return std::string(65536, 'x');
        case 1:
            return repeated("short line\n", 200 * 1024);
        case 2:
            return std::string(262144, 'a');
        case 3:
            return repeated("电影 movie 演出", 4 << 20);
        case 4:
            return "Failed:" + std::string(1000000, '\t') + "\nTry again later.";
        case 5:
            return repeated("\t ", 1000000);
        default:
            return repeated("x" + repeated("\u200B", 29), 1000000 / 30);
    }
}

// The case's text measured in `box`, then drawn in a label of the style filling the canvas.
void measureAndDraw(benchmark::State& state, gfx::Size box, gfx::Size label,
                    const gfx::TextStyle& style) {
    const std::string text = longText(static_cast<int>(state.range(0)));
    gfx::Canvas canvas(label, 2);
    for (auto _ : state) {
        gfx::Rect r = gfx::TextMeasure::boundingRect(text, style.font, box);
        benchmark::DoNotOptimize(r);
        canvas.clear();
        canvas.drawText(text, {{0, 0}, label}, style);
    }
}

// Measured in a table cell's box, then drawn in a label the size of the screen.
void BM_MeasureAndDrawLongText(benchmark::State& state) {
    gfx::TextStyle style{gfx::Font::systemFont(13), gfx::Color::black(), gfx::TextAlignment::Left,
                         0};
    style.maxHeight = 667;
    measureAndDraw(state, {300, 2000}, {375, 667}, style);
}
BENCHMARK(BM_MeasureAndDrawLongText)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Measured in the largest box, as a title's width is, then drawn on one line of a button.
void BM_MeasureAndDrawLongTitle(benchmark::State& state) {
    measureAndDraw(state, {1e6, 1e6}, {375, 44},
                   {gfx::Font::systemFont(17), gfx::Color::black(), gfx::TextAlignment::Center, 1});
}
BENCHMARK(BM_MeasureAndDrawLongTitle)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
