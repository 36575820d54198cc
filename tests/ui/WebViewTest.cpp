/*
 * Tests WebView without a real engine: the static setPageHost installs one Host that answers
 * scripts for the view's current page, and finished loads reach the delegate only from the main
 * run loop. Host logs each script and answers a few by the page's url or html, throwing for
 * "throw"; Finished counts finishes and keeps the last url. SetUp installs the host before
 * creating the view, and TearDown removes it and resets the loop so neither carries into the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"

using ui::WebView;

namespace {

class Host : public ui::WebPageHost {
  public:
    std::vector<std::string> scripts;
    std::string evaluateScript(const ui::WebPage& page, const std::string& script) override {
        scripts.push_back(script);
        // Answers depend on the page: a loaded HTML string has height "123.5", and handleBackKey()
        // returns "0" only for a url ending in photoWall.html.
        if (script == "document.height")
            return page.html ? "123.5" : "0";
        if (script == "handleBackKey()")
            return page.url.ends_with("photoWall.html") ? "0" : "1";
        if (script == "throw")
            throw std::runtime_error("page error");
        return {};
    }
};

class Finished : public ui::WebViewDelegate {
  public:
    int count = 0;
    std::string lastUrl;
    void webViewDidFinishLoad(WebView& view) override {
        ++count;
        lastUrl = view.page()->url;
    }
};

class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        WebView::setPageHost(host);
        web = WebView::create({0, 0, 320, 480});
        web->setDelegate(finished);
    }
    void TearDown() override {
        WebView::setPageHost(nullptr);
        foundation::RunLoop::resetMain();
    }

    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<Finished> finished = std::make_shared<Finished>();
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, LoadFinishesFromTheRunLoop) {
    web->loadRequest(ui::UrlRequest::requestWithUrl("http://example.test/photoWall.html"));
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(finished->count, 0);
    // Loading completes only when runDue runs the main loop, which then tells the delegate once.
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(finished->count, 1);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request()->url, "http://example.test/photoWall.html");
}

TEST_F(WebViewTest, OnlyTheLastOfSeveralLoadsFinishes) {
    web->loadRequest(ui::UrlRequest::requestWithUrl("http://example.test/a.html"));
    web->loadHTMLString("<p>detail</p>");
    foundation::RunLoop::main().runDue();
    // The HTML load replaces the pending request load, so one finish arrives, for a page whose url
    // is "about:blank", and no request is kept.
    EXPECT_EQ(finished->count, 1);
    EXPECT_EQ(finished->lastUrl, "about:blank");
    EXPECT_FALSE(web->request().has_value());
}

TEST_F(WebViewTest, ScriptsAreAnsweredByThePageHostForTheCurrentPage) {
    // With no page the host is not asked, which is why its log starts with the second call.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.height"), "");  // no page
    web->loadHTMLString("<p>detail</p>");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.height"), "123.5");
    web->loadRequest(ui::UrlRequest::requestWithUrl("http://example.test/photoWall.html"));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("handleBackKey()"), "0");
    // The host's exception is caught and turned into an empty string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("throw"), "");
    EXPECT_EQ(host->scripts,
              (std::vector<std::string>{"document.height", "handleBackKey()", "throw"}));

    WebView::setPageHost(nullptr);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("handleBackKey()"), "");
}

TEST_F(WebViewTest, AClosedWebViewIsNotToldOfItsLoad) {
    web->loadHTMLString("<p>x</p>");
    web.reset();
    foundation::RunLoop::main().runDue();
    // Releasing the view before the loop runs means the delegate is never told.
    EXPECT_EQ(finished->count, 0);
}

TEST_F(WebViewTest, ScrollViewFillsTheWebView) {
    auto scroll = web->scrollView();
    EXPECT_EQ(scroll->superview(), web);
    web->setFrame({0, 0, 375, 100});
    // The scroll view follows the web view's size.
    EXPECT_EQ(scroll->frame(), gfx::Rect(0, 0, 375, 100));
    scroll->setBounces(false);
    EXPECT_FALSE(web->scrollView()->bounces());
}

}  // namespace
