// Measuring short texts, as table screens do for every row they show.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

}  // namespace

BENCHMARK_MAIN();
