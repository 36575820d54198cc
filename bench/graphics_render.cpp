// Drawing a full 375 by 667 screen: a title bar, a table of twelve visible rows (picture,
// title, description, price) and a buy bar, at 2x. Goal: a frame drawn on a kept canvas in at
// most 0.06 of a 60 Hz frame (median of the drawing thread's CPU time; wall time beside it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/Goal.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/render/Renderer.h"

namespace {

using gfx::Color;

// Thirty rows, each a cell reused under the identifier "Row" and refilled with a picture, title,
// description and price.
class Rows : public ui::TableViewDataSource {
  public:
    // At 50 points a row in a 553-point table, rows 0 to 11 reach into view (row 11 starts at
    // 550); the other eighteen only make the count.
    int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = ui::TableViewCell::create("Row", {0, 0, 375, 50});
        auto content = cell->contentView();
        // A reused cell still holds the subviews of its last row, so they are dropped before fresh
        // ones are added; without this each reuse would stack another set.
        content->removeAllSubviews();
        auto picture = ui::ImageView::create(gfx::Image::named("座位_可选"));
        picture->setFrame({10, 5, 40, 40});
        picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->layer().cornerRadius = 6;
        content->addSubview(picture);
        auto title = ui::Label::create({60, 4, 220, 22});
        title->setText("影院 " + std::to_string(path.row) + " 今天 19:30 3D");
        title->setFont(gfx::Font::systemFont(15));
        content->addSubview(title);
        auto desc = ui::Label::create({60, 26, 220, 20});
        desc->setText("北京市朝阳区建国路 88 号");
        desc->setFont(gfx::Font::systemFont(12));
        desc->setTextColor(Color::grayColor());
        content->addSubview(desc);
        auto price = ui::Label::create({285, 15, 60, 20});
        price->setText("￥35.00");
        price->setTextAlignment(ui::TextAlignment::Right);
        price->setTextColor(Color::rgb255(255, 128, 0));
        content->addSubview(price);
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
};

// The whole screen tree, built and laid out once per benchmark so every timed loop draws an
// already laid-out tree.
struct Screen {
    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
    // The screen keeps the data source for as long as the table it is given to.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();

    Screen() {
        root->setBackgroundColor(Color::white(0.95));
        auto bar = ui::View::create({0, 0, 375, 64});
        bar->setBackgroundColor(Color::rgb255(36, 188, 255));
        auto title = ui::Label::create({60, 20, 255, 44});
        title->setText("选择影院");
        title->setFont(gfx::Font::boldSystemFont(17));
        title->setTextColor(Color::whiteColor());
        title->setTextAlignment(ui::TextAlignment::Center);
        bar->addSubview(title);
        root->addSubview(bar);
        // The table spans 64 to 617, leaving room for the buy button from 622 to 662.
        auto table = ui::TableView::create({0, 64, 375, 553});
        table->setRowHeight(50);
        table->setDataSource(rows);
        root->addSubview(table);
        auto buy = ui::Button::create({10, 622, 355, 40});
        buy->setTitle("立即购票");
        buy->setBackgroundColor(Color::rgb255(255, 128, 0));
        buy->layer().cornerRadius = 6;
        root->addSubview(buy);
        root->layoutIfNeeded();
    }
};

void BM_RenderScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::render::renderImage(*screen.root));
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMillisecond);

// A frame drawn on a canvas kept from the frame before, as a simulator shows screens.
void BM_RenderScreenFrame(benchmark::State& state) {
    Screen screen;
    // One canvas the size of the root at scale 2, reused by every frame.
    gfx::Canvas canvas(screen.root->frame().size, 2.0);
    std::vector<double> frames, wallFrames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = benchgoal::threadCpuSeconds();
        ui::render::renderInto(canvas, *screen.root);
        // Keeps the compiler from moving the canvas writes past the second clock readings.
        benchmark::ClobberMemory();
        // CPU seconds times 60 gives a share of a 60 Hz frame: 0.5 ms of CPU is 0.0005 × 60 = 0.03
        // of a frame.
        frames.push_back((benchgoal::threadCpuSeconds() - cpuStart) * 60);
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        wallFrames.push_back(spent.count() * 60);
    }
    // The goal 0.06 of a frame is 1 ms; only the CPU median is judged.
    benchgoal::record(state, "render_screen_frames", benchgoal::median(frames), 0.06, "frame");
    // Wall time is reported beside it but not checked against the goal.
    state.counters["render_screen_frames_wall"] = benchgoal::median(wallFrames);
}
BENCHMARK(BM_RenderScreenFrame)->Unit(benchmark::kMillisecond);

void BM_RenderScreenToPng(benchmark::State& state) {
    Screen screen;
    const char* out = std::getenv("DOVREL_BENCH_SCREEN");
    // The variable, when set, names the output file; each iteration writes the same file again.
    std::string path = out ? out : "/tmp/dovrel-bench-screen.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::render::renderToPng(*screen.root, path));
}
BENCHMARK(BM_RenderScreenToPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
