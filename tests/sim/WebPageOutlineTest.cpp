/*
 * Checks that the simulator treats a web view's page as part of the screen: its text appears in
 * the outline, a tap lands on the page element under the named words, scroll commands move the
 * page, and shots draw the part scrolled into view. The fixture shows a screen that is one web
 * view, sends shots to a temp folder, and gives the simulator a busy check on web loads before
 * settling.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "tests/sim/SimulatorFixture.h"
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
    // Fixed heights lay out the page: heading 40, paragraph 30 and the "展开" block 40, so the red
    // block spans y 110 to 210. Its onclick adds to the page's taps variable.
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

class WebPageOutlineTest : public SimulatorFixture {
  protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        screen = PageScreen::create();
        sim::SimulatorOptions options;
        options.shotsFolder = folder.path();
        show(screen, options);
        // settle counts the screen as busy while any web view is still loading.
        sim->setBusyCheck([] { return ui::WebView::loadingCount() > 0; });
        sim->settle();
    }
    void TearDown() override {
        screen.reset();
        SimulatorFixture::TearDown();
    }

    // Declared before screen, so it is destroyed after it.
    testsupport::TempFolder folder;
    std::shared_ptr<PageScreen> screen;
};

TEST_F(WebPageOutlineTest, ThePagesTextIsOutlinedTappedWhereItLiesAndDrawn) {
    std::string text = sim->outline().text();
    EXPECT_NE(text.find("web page: (blank)"), std::string::npos) << text;
    EXPECT_NE(text.find("\"剧目介绍\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"第一幕 第二幕\""), std::string::npos) << text;

    ASSERT_TRUE(sim->runLine("tap 展开").ok) << out.str();
    // The tap reached the block's onclick, so the page's count reads "1".
    EXPECT_EQ(screen->web->stringByEvaluatingJavaScriptFromString("taps"), "1");

    auto png = sim->shot("page");
    auto image = gfx::Image::fromFile(png.string());
    ASSERT_TRUE(image);
    double scale = image->pixelWidth() / 375.0;  // points of the window to pixels of the shot
    // Point (100, 150) falls inside the red block, which spans 110 to 210, and is scaled to the
    // shot's pixels.
    auto red = image->pixelAt(static_cast<int>(100 * scale), static_cast<int>(150 * scale));
    EXPECT_GT(red.red, 0.9);
    EXPECT_LT(red.green, 0.1);
}

// A page longer than the screen, with a link inside a paragraph.
TEST_F(WebPageOutlineTest, ALongPageScrollsAndALinkInAParagraphIsTappedByItsWords) {
    std::string page =
        "<body style='margin:0'><p>开头 <a id='rules' onclick='rules++'>服务条款</a> "
        "写在这一段里面</p>";
    for (int i = 1; i <= 40; ++i)
        page += "<p>第" + std::to_string(i) + "条</p>";
    page += "<p>最后一条</p><script>var rules = 0;</script></body>";
    // Each p is 60 points with no margin, so the first paragraph, the 40 numbered ones and the
    // last make 42 × 60 = 2520 points.
    screen->web->loadHTMLString("<style>p{margin:0;height:60px}</style>" + page);
    sim->settle();
    auto& web = *screen->web;

    ASSERT_TRUE(sim->runLine("tap 服务条款").ok) << out.str();
    EXPECT_EQ(web.stringByEvaluatingJavaScriptFromString("rules"), "1");
    auto tapOn = sim->runLine("tap 第1条");
    // "第1条" is a plain paragraph with no handler, so the tap is refused, unlike the tap on the
    // link.
    EXPECT_FALSE(tapOn.ok);
    EXPECT_NE(out.str().find("nothing takes a tap on \"第1条\""), std::string::npos) << out.str();

    // The last paragraph starts at 2460, far below the 667-point screen, so it is not outlined
    // yet.
    EXPECT_EQ(sim->outline().text().find("最后一条"), std::string::npos);
    ASSERT_TRUE(sim->runLine("scroll down").ok) << out.str();
    // "scroll down" moves by 80% of the 667-point screen: 533.6 points.
    EXPECT_DOUBLE_EQ(web.scrollView()->contentOffset().y, 667 * 0.8);
    ASSERT_TRUE(sim->runLine("scroll 100000").ok) << out.str();
    // 100000 stops at the end: 2520 − 667 = 1853.
    EXPECT_DOUBLE_EQ(web.scrollView()->contentOffset().y, 42 * 60 - 667);
    std::string text = sim->outline().text();
    EXPECT_NE(text.find("\"最后一条\""), std::string::npos) << text;
    // The first paragraph, holding the link, is now above the view.
    EXPECT_EQ(text.find("服务条款"), std::string::npos) << text;
    ASSERT_TRUE(sim->runLine("scroll 第30条 up").ok) << out.str();
    // Naming text the page shows and "up" moves back 533.6 points, to 1319.4.
    EXPECT_DOUBLE_EQ(web.scrollView()->contentOffset().y, 42 * 60 - 667 - 667 * 0.8);

    // What is drawn is the part scrolled to: the last line's ink at the bottom of the shot.
    ASSERT_TRUE(sim->runLine("scroll 100000").ok) << out.str();
    auto image = gfx::Image::fromFile(sim->shot("end").string());
    ASSERT_TRUE(image);
    double scale = image->pixelWidth() / 375.0;
    bool ink = false;
    // Searches the left 120 points of the bottom 60-point strip, where the last line lies, for any
    // dark pixel.
    for (int x = 0; x < 120 && !ink; ++x)
        for (int y = 667 - 60; y < 667 && !ink; ++y)
            ink =
                image->pixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale)).red < 0.5;
    EXPECT_TRUE(ink);
}

}  // namespace
