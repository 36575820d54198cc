/*
 * Loads the brand's HTML pages from a DevServer into a WebView and checks what they show. SetUp
 * resets the main run loop onto a manual clock, points user defaults at a temp folder, resets the
 * shared image loader, starts the server and creates a 375 by 667 web view whose delegate counts
 * finished and failed loads. open() waits on the run loop for that count to grow, and the helpers
 * evaluate script or tap a picture found by its alternative text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/DevServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/WebView.h"
#include "tests/support/TempFolder.h"

namespace {

using foundation::RunLoop;

// Counts finished and failed loads; open() compares the counts before and after each request.
class Finished : public ui::WebViewDelegate {
  public:
    int loads = 0;
    int failures = 0;
    void webViewDidFinishLoad(ui::WebView&) override { ++loads; }
    void didFailLoadWithError(ui::WebView&, const ui::WebLoadError&) override { ++failures; }
};

// The brand's pages as the stand-in server serves them, shown in a web view.
class BrandPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        foundation::UserDefaults::resetStandard(data.path());
        net::WebImageLoader::resetShared();
        devserver::DevServerOptions options;
        options.port = 0;
        server = std::make_unique<devserver::DevServer>(options);
        server->start();
        web = ui::WebView::create({0, 0, 375, 667});
        web->setDelegate(finished);
    }
    void TearDown() override {
        // Releases the web view first, then resets the shared loader and the main run loop.
        web.reset();
        net::WebImageLoader::resetShared();
        RunLoop::resetMain();
    }

    void open(const std::string& page) {
        // Counting from the current number of loads lets one fixture open several pages in turn;
        // the wait is limited to 10 seconds, and no load, earlier or current, may have failed.
        int before = finished->loads;
        web->loadRequest(ui::UrlRequest::requestWithUrl(server->webBaseAddress() + page));
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished->loads > before; }, 10.0));
        ASSERT_EQ(finished->failures, 0);
    }
    std::string eval(const std::string& script) {
        return web->stringByEvaluatingJavaScriptFromString(script);
    }
    // Taps the picture shown under the alternative text.
    bool tapPicture(const std::string& alt) {
        // Taps the center of the first picture line whose text equals alt. If there is none, it
        // records a failure and returns false.
        for (const auto& line : web->textLines())
            if (line.picture && line.text == alt)
                return web->takeTapAt(line.rect.center());
        ADD_FAILURE() << "no picture " << alt;
        return false;
    }

    testsupport::TempFolder data;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<Finished> finished = std::make_shared<Finished>();
    std::shared_ptr<ui::WebView> web;
};

TEST_F(BrandPageTest, ThePhotoWallLetsTheDetailsShowOnlyWhileNoPictureIsOpen) {
    open("photoWall.html?id=15&type=1");
    EXPECT_EQ(web->pageTitle(), "照片墙");
    double wallHeight = web->pageHeight();
    // More than 216, two rows of 108, so the pictures have been laid out.
    EXPECT_GT(wallHeight, 2 * 108);  // two rows of pictures, loaded and laid out

    // handleBackKey answers "0" when no picture is open and "1" when it closed one.
    EXPECT_EQ(eval("handleBackKey()"), "0");

    ASSERT_TRUE(tapPicture("剧照 2"));
    EXPECT_NE(web->pageHeight(), wallHeight);  // the large picture instead of the wall
    EXPECT_EQ(eval("handleBackKey()"), "1");   // closes the picture, keeps the wall
    EXPECT_EQ(web->pageHeight(), wallHeight);
    EXPECT_EQ(eval("handleBackKey()"), "0");

    // A tap on the large picture closes it too.
    ASSERT_TRUE(tapPicture("剧照 5"));
    // The large picture's own alternative text is tapped; after that the back key has nothing left
    // to close.
    ASSERT_TRUE(tapPicture("大图 5"));
    EXPECT_EQ(eval("handleBackKey()"), "0");
}

TEST_F(BrandPageTest, PagesFillInWhatTheirAddressCarries) {
    // The %20 in the address comes out as a space in the version line.
    open("about.html?ver=V1.0%20Beta");
    bool found = false;
    // found stays true once any line has matched.
    for (const auto& line : web->textLines())
        found = found || line.text == "版本：V1.0 Beta";
    EXPECT_TRUE(found);

    open("download.html?from=share");
    found = false;
    for (const auto& line : web->textLines())
        found = found || line.text == "来自好友的分享";
    EXPECT_TRUE(found);
}

}  // namespace
