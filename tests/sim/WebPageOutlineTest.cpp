#include <gtest/gtest.h>

#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"
#include "tests/support/TempFolder.h"

namespace {

// A screen that is one web page: a heading, a line of text, a button-like block that counts
// its taps, and a block of colour.
class PageScreen : public ui::ViewController {
  public:
    static std::shared_ptr<PageScreen> create() {
        return std::shared_ptr<PageScreen>(new PageScreen());
    }
    std::string className() const override { return "PageScreen"; }
    void loadView() override {
        ViewController::loadView();
        web = ui::WebView::create({0, 0, 375, 667});
        view()->addSubview(web);
        web->loadHTMLString(
            "<body style='margin:0'><h1 style='margin:0;height:40px'>剧目介绍</h1>"
            "<p style='margin:0;height:30px'>第一幕 第二幕</p>"
            "<div id='more' style='height:40px' onclick='taps++'>展开</div>"
            "<div style='height:100px;background:#ff0000'></div>"
            "<script>var taps = 0;</script></body>");
    }
    std::shared_ptr<ui::WebView> web;

  protected:
    PageScreen() = default;
};

class WebPageOutlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        ui::ProgressOverlay::resetShared();
        screen = PageScreen::create();
        window = ui::Window::create();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        sim::SimulatorOptions options;
        options.shotsFolder = folder.path();
        sim = std::make_unique<sim::Simulator>(out, options);
        sim->setWindowSource([w = window] { return w; });
        sim->setBusyCheck([] { return ui::WebView::loadingCount() > 0; });
        sim->settle();
    }
    void TearDown() override {
        ui::ProgressOverlay::resetShared();
        sim.reset();
        window.reset();
        screen.reset();
        foundation::RunLoop::resetMain();
    }

    testsupport::TempFolder folder;
    std::ostringstream out;
    std::shared_ptr<PageScreen> screen;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<sim::Simulator> sim;
};

TEST_F(WebPageOutlineTest, ThePagesTextIsOutlinedTappedWhereItLiesAndDrawn) {
    std::string text = sim->outline().text();
    EXPECT_NE(text.find("web page: (blank)"), std::string::npos) << text;
    EXPECT_NE(text.find("\"剧目介绍\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"第一幕 第二幕\""), std::string::npos) << text;

    ASSERT_TRUE(sim->runLine("tap 展开").ok) << out.str();
    EXPECT_EQ(screen->web->stringByEvaluatingJavaScriptFromString("taps"), "1");

    auto png = sim->shot("page");
    auto image = gfx::Image::fromFile(png.string());
    ASSERT_TRUE(image);
    double scale = image->pixelWidth() / 375.0;  // points of the window to pixels of the shot
    auto red = image->pixelAt(static_cast<int>(100 * scale), static_cast<int>(150 * scale));
    EXPECT_GT(red.red, 0.9);
    EXPECT_LT(red.green, 0.1);
}

}  // namespace
