/*
 * Drives a 320 by 480 WebView against a StubServer and a fresh main RunLoop, and checks what its
 * delegate, scripts, layout, painting and taps report. Each test loads a page, either as a string
 * or from the stub. It then runs the loop until the Recorder delegate has heard enough finish or
 * fail events, and inspects the result through eval, pageHeight, textLines and pixels painted into
 * a canvas. Many tests feed hostile pages and scripts: endless loops, cyclic custom properties,
 * oversized trees and sheets. They require the load still to end in exactly one event and the
 * engine to keep answering. Loads queue on the main loop, so an event is seen only after
 * waitForLoads runs it.
 */
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Canvas.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/web/PageLoad.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

using foundation::RunLoop;
using testsupport::StubServer;
using ui::WebView;

namespace {

// Fills every one of the w*h pixels with argb, then returns the PNG encoding as a string so the
// stub can serve it as a body.
std::string pngOf(int w, int h, std::uint32_t argb = 0xFF24BCFF) {
    auto image = gfx::Image::create(w, h);
    for (int i = 0; i < w * h; ++i)
        image->data()[i] = argb;
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

// Builds an HTML answer with a UTF-8 content type; the status defaults to 200, and a 404 here
// makes a load fail with that code.
StubServer::Answer html(std::string body, int status = 200) {
    auto answer = StubServer::Answer::text(std::move(body), "text/html; charset=utf-8");
    answer.status = status;
    return answer;
}

// Keeps events as strings, so a test compares a whole sequence in one assertion. onFinish runs
// inside the finish callback, which lets a test read state at that exact moment.
class Recorder : public ui::WebViewDelegate {
  public:
    std::vector<std::string> events;  // "finish URL" or "fail STATUS"
    std::function<void(WebView&)> onFinish;
    void webViewDidFinishLoad(WebView& view) override {
        // For a page loaded from a string the URL is about:blank unless a base address was given.
        events.push_back("finish " + view.page()->url);
        if (onFinish)
            onFinish(view);
    }
    void didFailLoadWithError(WebView&, const ui::WebLoadError& error) override {
        events.push_back("fail " + std::to_string(error.statusCode));
    }
};

class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts with a new main loop, defaults stored in its own temporary folder and a
        // new shared image loader, so no load or cache from an earlier test carries over.
        RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        foundation::UserDefaults::resetStandard(data.path());
        net::WebImageLoader::resetShared();
        // The 320 point width is the one the layout, pixel and tap checks below are written for.
        web = WebView::create({0, 0, 320, 480});
        web->setDelegate(recorder);
    }
    void TearDown() override {
        // The view is released first, while the shared loader and main loop it was created with
        // still exist, and only then are those replaced.
        web.reset();
        net::WebImageLoader::resetShared();
        RunLoop::resetMain();
    }

    // For example url("wall.html") is the stub's origin followed by /web/wall.html; url("") gives
    // the folder itself, used as a base address.
    std::string url(const std::string& name) const { return stub.origin() + "/web/" + name; }
    // Runs the loop until the delegate has heard of `count` loads in all.
    void waitForLoads(std::size_t count = 1) {
        ASSERT_TRUE(
            RunLoop::main().runUntil([&] { return recorder->events.size() >= count; }, 10.0))
            << "loads heard: " << recorder->events.size();
    }
    // Waits for one event more than already heard, so it works after earlier loads without
    // clearing the recorder.
    void showHtml(const std::string& page) {
        web->loadHTMLString(page);
        waitForLoads(recorder->events.size() + 1);
    }
    // The view reports any failing, throwing or stopped script as an empty string, as the script
    // tests below expect.
    std::string eval(const std::string& script) {
        return web->stringByEvaluatingJavaScriptFromString(script);
    }

    testsupport::TempFolder data;
    StubServer stub;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<WebView> web;
};

// The second case adds 100 + 10 + 10 of margin + 40 + 5 + 5 of padding = 170. The third is two
// 30px paragraphs = 60. pageHeight must agree with the script's document.height.
TEST_F(WebViewTest, DocumentHeightIsTheLaidOutPageInPoints) {
    struct Case {
        std::string html;
        std::string height;
    } cases[] = {
        {"<body style='margin:0'><div style='height:250px'></div></body>", "250"},
        {"<body style='margin:0'><div style='height:100px;margin:10px 0'></div>"
         "<div style='height:40px;padding:5px'></div></body>",
         "170"},
        {"<style>body{margin:0} p{margin:0;height:30px}</style><p>a</p><p>b</p>", "60"},
    };
    for (const auto& c : cases) {
        showHtml(c.html);
        EXPECT_EQ(eval("document.height"), c.height) << c.html;
        EXPECT_EQ(web->pageHeight(), std::stod(c.height));
    }
}

// Laid out whole, a word wider than the view would stay one line, and a megabyte of it take
// seconds; in pieces it wraps like any text, and reads as the word it is.
TEST_F(WebViewTest, AWordLongerThanALineWrapsAtTheViewWidth) {
    // 3000 letters make about 47 pieces of 64, so more than 20 line heights is a loose lower bound
    // for a word that has wrapped.
    const std::string word = std::string(3000, 'w');
    showHtml("<body style='margin:0'><p style='margin:0'>w</p></body>");
    double line = web->pageHeight();
    showHtml("<body style='margin:0'><p style='margin:0'>" + word + "</p></body>");
    EXPECT_GT(web->pageHeight(), 20 * line);
    EXPECT_EQ(web->textLines().at(0).text, word);
    // Every piece stays inside the view's 320 point width.
    EXPECT_LE(web->textLines().at(0).rect.maxX(), 320);
}

TEST_F(WebViewTest, TextWrapsAtTheViewWidthSoANarrowerViewMakesATallerPage) {
    std::string text = "<body style='margin:0'><p style='margin:0'>" + std::string(40, 'w') +
                       " 中文的句子会在视图的宽度处折行。" + std::string(40, 'w') + "</p></body>";
    showHtml(text);
    double wide = std::stod(eval("document.height"));
    // Changing the frame lays the page out again at the new width without a reload, so the next
    // document.height already reflects 160 points.
    web->setFrame({0, 0, 160, 480});
    double narrow = std::stod(eval("document.height"));
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, wide);
}

TEST_F(WebViewTest, ScriptsAnswerTextAndAnythingThatFailsAnswersEmpty) {
    showHtml(
        "<html><head><title>照片墙</title></head><body>"
        "<script>var opened = 2; function twice(n) { return n * 2; }</script></body></html>");
    struct Case {
        std::string script;
        std::string answer;
    } cases[] = {
        {"twice(opened)", "4"},
        {"document.title", "照片墙"},
        {"'a' + 'b'", "ab"},
        {"1.5 + 1", "2.5"},
        {"true", "true"},
        {"undefined", ""},
        {"null", ""},
        {"throw new Error('page error')", ""},
        {"nothingDefined()", ""},
        {"function (", ""},
        {"while (true) {}", ""},                                   // stopped in time
        {"var a = []; while (true) a.push(new Array(1e5));", ""},  // stopped at its memory bound
        {"typeof require + typeof XMLHttpRequest + typeof fetch", "undefinedundefinedundefined"},
        {"window.document === document && window.location.href", "about:blank"},
        {"twice(21)", "42"},  // the engine still works after what failed
    };
    // The later cases run after endless loops and memory exhaustion, so the final twice(21) shows
    // the engine still answers once a script has been stopped.
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.script), c.answer) << c.script;
}

// The page drawn into pixels, for comparing two pages.
std::vector<std::uint32_t> pixelsOf(WebView& view) {
    gfx::Canvas canvas({320, 480}, 1);
    canvas.fillRect({0, 0, 320, 480}, gfx::Color::whiteColor());
    view.paintPage(canvas);
    auto image = canvas.image();
    return {image->data(), image->data() + image->pixelWidth() * image->pixelHeight()};
}

TEST_F(WebViewTest, TextSetByAScriptIsDrawnAsTheSameTextInTheMarkup) {
    const std::string style =
        "<style>p { color: #888888; font-size: 13px; } .tag { font-weight: bold }</style>";
    struct Case {
        std::string name, markup, scripted, script;
    } cases[] = {
        {"a version after its label", "<p>版本：<span id='t'>V1.0 Beta</span> 正式</p>",
         "<p>版本：<span id='t'>-</span> 正式</p>",
         "document.getElementById('t').textContent = 'V1.0 Beta'"},
        {"innerText, replacing children",
         "<p id='t' class='tag'>a &lt;b&gt; &amp; c long enough to wrap onto a second line "
         "of the page at this width, surely</p>",
         "<p id='t' class='tag'>old <i>words</i> here</p>",
         "document.getElementById('t').innerText = 'a <b> & c long enough to wrap onto a "
         "second line of the page at this width, surely'"},
        {"emptied", "<p>标签<span id='t'></span>后</p>", "<p>标签<span id='t'>x</span>后</p>",
         "document.getElementById('t').textContent = ''"},
    };
    for (const auto& c : cases) {
        showHtml(style + c.markup);
        auto expected = pixelsOf(*web);
        double expectedHeight = web->pageHeight();
        showHtml(style + c.scripted + "<script>" + c.script + "</script>");
        EXPECT_EQ(web->pageHeight(), expectedHeight) << c.name;
        // The pixels are compared inside EXPECT_TRUE so a failure names the case instead of
        // printing two arrays of 153,600 pixels.
        EXPECT_TRUE(pixelsOf(*web) == expected) << c.name;
    }
    // Past the page's bound a script's text is cut rather than laid out whole.
    eval("document.getElementById('t').textContent = new Array(1000000).join('a ')");
    EXPECT_LT(web->textLines().at(0).text.size(), 100000u);
}

// Loops whose time goes into the engine's own natives, which run few instructions each: unbounded
// for minutes unless the limit reaches into the natives too.
TEST_F(WebViewTest, AScriptStopsAtItsLimitWhateverItCallsAndThePageGoesOn) {
    showHtml(
        "<p id='note'>before</p>"
        "<script>var n = 0; while (true) { new Array(100000).join('x'); n++; }</script>"
        "<p>after</p>");
    // One finish event means the endless script did not block the load, and the paragraph after it
    // is still parsed and shown.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish about:blank"});
    std::vector<std::string> texts;
    for (const auto& line : web->textLines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"before", "after"}));

    // Each loop catches what it throws, so only the time or memory limit can end it; a script
    // ended by its own error would prove nothing.
    const char* scripts[] = {
        "while (true) { try { new Array(100000).join('x'); } catch (e) {} }",
        "var s = new Array(30).join('a') + 'b';"
        "while (true) { try { /^(a|a)*$/.test(s); } catch (e) {} }",
        "var big = []; for (var i = 0; i < 100000; i++) big.push(i);"
        "while (true) { try { big.indexOf(-1); big.join(','); } catch (e) {} }",
        "var kept = [];"  // runs into the heap's bound, and keeps trying
        "while (true) { try { kept.push(new Array(1000).join('y') + kept.length); } catch (e) {} }",
        "var deep = '[]'; for (var j = 0; j < 5000; j++) deep = '[' + deep + ']';"
        "while (true) { try { JSON.stringify(JSON.parse(deep)); } catch (e) {} }",
    };
    for (const char* script : scripts) {
        EXPECT_EQ(eval(script), "") << script;
        // Setting and reading back the note after each script shows the page and engine still
        // work; the note is then restored for the next script.
        eval("document.getElementById('note').textContent = 'still here'");
        EXPECT_EQ(web->textLines().at(0).text, "still here") << script;
        eval("document.getElementById('note').textContent = 'before'");
    }
}

// Work in the engine's collector, where no clock is checked: a finalizer that throws, and chains
// of objects as long as the heap allows. The page's engine is torn down as the next page comes.
TEST_F(WebViewTest, AScriptThatKeepsTheCollectorBusyStopsAndThePageGoesOn) {
    // Duktape.fin sets a finalizer on Object.prototype that throws on every collected object. The
    // other two build nested chains until allocation fails.
    const char* scripts[] = {
        "Duktape.fin(Object.prototype, function () { throw new Error('x'); });"
        "for (var i = 0; i < 1000; i++) ({});",
        "var o = []; try { for (;;) o = [o]; } catch (e) {}",
        "var o = {}; try { for (;;) o = { a: o }; } catch (e) {}",
    };
    for (const char* script : scripts) {
        showHtml("<p>before</p><script>" + std::string(script) + "</script><p>after</p>");
        // Each showHtml replaces the page, so only the last event is checked, and it must still be
        // a finish.
        EXPECT_EQ(recorder->events.back(), "finish about:blank") << script;
        std::vector<std::string> texts;
        for (const auto& line : web->textLines())
            texts.push_back(line.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"before", "after"})) << script;
    }
}

TEST_F(WebViewTest, NoPageNoAnswer) {
    // With nothing loaded, a script answers empty and the height is 0, not an error.
    EXPECT_EQ(eval("1 + 1"), "");
    EXPECT_EQ(web->pageHeight(), 0);
}

TEST_F(WebViewTest, AnAddressIsFetchedAndItsScriptSeesWhereItCameFrom) {
    stub.answer("wall.html", html("<title>Wall</title><p>hello</p>"
                                  "<script>var q = location.search;</script>"));
    web->loadRequest(ui::UrlRequest::requestWithUrl(url("wall.html?id=15&type=1")));
    // isLoading and the class-wide loadingCount are set as soon as the request starts, before the
    // loop has run, and both clear once the finish event is delivered.
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(WebView::loadingCount(), 1u);
    waitForLoads();
    EXPECT_EQ(recorder->events,
              std::vector<std::string>{"finish " + url("wall.html?id=15&type=1")});
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(WebView::loadingCount(), 0u);
    EXPECT_EQ(web->request()->url, url("wall.html?id=15&type=1"));
    EXPECT_EQ(web->pageTitle(), "Wall");
    // location.search keeps the leading question mark of the requested address.
    EXPECT_EQ(eval("q"), "?id=15&type=1");
    ASSERT_FALSE(web->textLines().empty());
    EXPECT_EQ(web->textLines()[0].text, "hello");
}

TEST_F(WebViewTest, APageThatCannotBeHadFails) {
    stub.answer("missing.html", html("<p>not here</p>", 404));
    // A page that never ends (here: one byte past its bound) is not read on.
    const std::string start = "<p>x</p><!--";
    // The start plus the filler comes to kMaxPageBytes + 1 bytes, one past the bound. The comment
    // opened at the end of start is never closed.
    stub.answer("endless.html", StubServer::Answer::filled(
                                    start, ui::web::PageLoad::kMaxPageBytes + 1 - start.size(),
                                    std::nullopt, "text/html"));
    struct Case {
        std::string address;
        std::string event;
    } cases[] = {
        {url("missing.html"), "fail 404"},
        {url("endless.html"), "fail 0"},
        {"http://127.0.0.1:" + std::to_string(StubServer::refusingPort()) + "/a.html", "fail 0"},
        {"file:///etc/passwd", "fail 0"},  // never read
        {"javascript:alert(1)", "fail 0"},
    };
    // After any of these failures no page remains: scripts answer empty and the height is 0.
    for (const auto& c : cases) {
        recorder->events.clear();
        web->loadRequest(ui::UrlRequest::requestWithUrl(c.address));
        waitForLoads();
        EXPECT_EQ(recorder->events, std::vector<std::string>{c.event}) << c.address;
        EXPECT_EQ(eval("1"), "") << c.address;
        EXPECT_EQ(web->pageHeight(), 0);
    }
}

TEST_F(WebViewTest, APageWithAPictureFinishesOnlyAfterThePictureAndMakesRoomForIt) {
    auto picture = StubServer::Answer::text(pngOf(40, 90), "image/png");
    // The picture is served 0.3 later than asked, so a finish that did not wait for it would
    // arrive first.
    picture.delay = 0.3;
    stub.answer("pic.png", picture);
    stub.answer("page.html", html("<body style='margin:0'><img src='pic.png' alt='海报'></body>"));
    bool pictureServedBeforeFinish = false;
    recorder->onFinish = [&](WebView&) {
        // Read inside the finish callback, this records whether the stub had served the picture
        // exactly once by the time of the finish.
        pictureServedBeforeFinish = stub.requestCount("pic.png") == 1;
    };
    web->loadRequest(ui::UrlRequest::requestWithUrl(url("page.html")));
    waitForLoads();
    EXPECT_TRUE(pictureServedBeforeFinish);
    // The page height must cover the picture's 90 pixel height, and its alt text stands as the
    // picture's line.
    EXPECT_GE(web->pageHeight(), 90);
    auto lines = web->textLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].picture);
    EXPECT_EQ(lines[0].text, "海报");

    // Painted: the picture's colour where it lies.
    gfx::Canvas canvas({320, 480}, 1);
    web->paintPage(canvas);
    // (20, 45) is the centre of the 40 by 90 picture at the page's top left, given margin 0; it
    // must carry the colour pngOf filled it with.
    auto pixel = canvas.image()->pixelAt(20, 45);
    EXPECT_NEAR(pixel.blue, 1.0, 0.02);
}

TEST_F(WebViewTest, APictureThatFailsStillLetsThePageFinish) {
    stub.answer("page.html", html("<img src='gone.png'><p>text</p>"));
    web->loadRequest(ui::UrlRequest::requestWithUrl(url("page.html")));
    waitForLoads();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish " + url("page.html")});
    // The missing picture is asked for once and not retried, and its failure does not turn the
    // page's finish into a fail.
    EXPECT_EQ(stub.requestCount("gone.png"), 1u);
}

TEST_F(WebViewTest, AStringWithoutABaseResolvesNothingRelative) {
    stub.answer("pic.png", StubServer::Answer::text(pngOf(10, 10), "image/png"));
    stub.answer("style.css", StubServer::Answer::text("p { height: 77px }", "text/css"));
    std::string page =
        "<link rel='stylesheet' href='style.css'><img src='pic.png'>"
        "<a href='next.html'>next</a>";
    showHtml(page);
    EXPECT_EQ(web->page()->url, "about:blank");
    // Without a base address, the relative sheet, picture and link have nothing to resolve
    // against, so the stub sees no request for either.
    EXPECT_EQ(stub.requestCount("pic.png"), 0u);
    EXPECT_EQ(stub.requestCount("style.css"), 0u);

    // With a base address the same page reaches both, and its style applies.
    web->loadHTMLString(
        "<body style='margin:0'><p style='margin:0'>x</p>"
        "<link rel='stylesheet' href='style.css'><img src='pic.png'></body>",
        url(""));
    // Two events in all, since the first string load already reported its finish.
    waitForLoads(2);
    EXPECT_EQ(stub.requestCount("pic.png"), 1u);
    EXPECT_EQ(stub.requestCount("style.css"), 1u);
    EXPECT_GE(web->pageHeight(), 77);
}

TEST_F(WebViewTest, ATapRunsTheTappedElementsHandlerWithThePagesOwnState) {
    showHtml(
        "<body style='margin:0'>"
        "<div id='pic' style='height:100px' onclick='opened = this.id; return false'>p</div>"
        "<div id='big' style='display:none;height:300px'>big</div>"
        "<div style='height:100px'>nothing here</div>"
        "<script>var opened = '';"
        "function open() { document.getElementById('big').setAttribute('style', "
        "'height:300px'); }</script></body>");
    // The tap at y 50 falls in the 100px #pic, whose handler runs with the page's own opened
    // variable. At y 150 it meets the third div, because the hidden div takes no height.
    EXPECT_TRUE(web->takeTapAt({50, 50}));
    EXPECT_EQ(eval("opened"), "pic");
    EXPECT_FALSE(web->takeTapAt({50, 150}));  // no handler there

    // A script that shows an element lays the page out again.
    EXPECT_EQ(eval("document.height"), "200");
    eval("open()");
    EXPECT_EQ(eval("document.height"), "500");
    // getElementById returns null for an unknown id, and null answers empty.
    EXPECT_EQ(eval("document.getElementById('nothing')"), "");
}

TEST_F(WebViewTest, ATapOnALinkOpensItsAddressInTheSameView) {
    stub.answer("first.html", html("<body style='margin:0'><a href='second.html' "
                                   "style='display:block;height:80px'>next</a></body>"));
    stub.answer("second.html", html("<title>Second</title><p>two</p>"));
    web->loadRequest(ui::UrlRequest::requestWithUrl(url("first.html")));
    waitForLoads();
    auto window = web;  // the view stands alone here: its own coordinates are the root's
    // (40, 20) lies inside the 80 point block link, so the tap follows it and the view loads
    // second.html in place.
    EXPECT_TRUE(ui::UserInput::tapAt(window, {40, 20}));
    waitForLoads(2);
    EXPECT_EQ(recorder->events.back(), "finish " + url("second.html"));
    EXPECT_EQ(web->pageTitle(), "Second");
}

// A link inside a paragraph is found by its words, wherever the page is scrolled to; the middle
// of its line is plain text.
TEST_F(WebViewTest, TheWordsOfALineAreFoundWhereTheyAreDrawnAndTappedThere) {
    stub.answer("rules.html", html("<p>rules</p>"));
    web->loadHTMLString(
        "<body style='margin:0'><div style='height:1000px'></div>"
        "<p id='p'>请阅读 <a href='rules.html'>服务条款</a> 后继续使用本应用的服务</p>"
        "<div style='height:1000px'></div></body>",
        url("page.html"));
    waitForLoads();
    web->scrollView()->setContentOffset({0, 900});
    std::optional<WebView::TextLine> line;
    for (const auto& l : web->textLines())
        if (l.text.find("服务条款") != std::string::npos)
            line = l;
    ASSERT_TRUE(line);
    // The paragraph starts at 1000 + 16 on the page; scrolled by 900 it sits at 116. This shows
    // that textLines reports rects in the view's coordinates.
    EXPECT_EQ(line->rect.minY(), 100 + 16);  // the paragraph's margin

    // rectOfText finds a substring within a given line's rect. The link is left of centre, starts
    // past the line's left edge and shares its top. A string not on the line gives no rect.
    auto link = web->rectOfText("服务条款", line->rect);
    ASSERT_TRUE(link);
    EXPECT_GT(link->minX(), 10);
    EXPECT_LT(link->maxX(), line->rect.center().x);
    EXPECT_EQ(link->minY(), line->rect.minY());
    auto whole = web->rectOfText(line->text, line->rect);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->minX(), line->rect.minX());
    EXPECT_FALSE(web->rectOfText("不在这一行", line->rect));

    // The right end of the line is plain text, so no tap is taken there. The link's centre is, and
    // its address resolves against the base page.html.
    EXPECT_FALSE(web->takeTapAt({line->rect.maxX() - 2, line->rect.center().y}));
    EXPECT_TRUE(web->takeTapAt(link->center()));
    waitForLoads(2);
    EXPECT_EQ(web->page()->url, url("rules.html"));
}

TEST_F(WebViewTest, OnlyTheLastOfSeveralLoadsFinishes) {
    stub.answer("a.html", html("<p>a</p>"));
    web->loadRequest(ui::UrlRequest::requestWithUrl(url("a.html")));
    // The string load follows at once and replaces the request. Only its finish is reported, even
    // after 0.2 more of running the loop, and the view no longer holds a request.
    web->loadHTMLString("<p>detail</p>");
    waitForLoads();
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish about:blank"});
    EXPECT_FALSE(web->request().has_value());
}

TEST_F(WebViewTest, AClosedWebViewIsNotToldOfItsLoad) {
    web->loadHTMLString("<p>x</p>");
    web.reset();
    // The view is released before the loop delivers anything, so no event reaches the delegate and
    // the loading count returns to 0.
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(WebView::loadingCount(), 0u);
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// For example numbered("a", "=x ", 2) gives "a0=x a1=x ", so every attribute name is distinct.
std::string numbered(const std::string& before, const std::string& after, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += before + std::to_string(i) + after;
    return out;
}

TEST_F(WebViewTest, MalformedPagesShowWhatTheyCanWithoutHarm) {
    struct Case {
        std::string name;
        std::string html;
        bool shown;
    } cases[] = {
        {"empty", "", true},
        {"a lone bracket", "<", true},
        {"an open tag", "<div", true},
        {"stray brackets", "<<>></>", true},
        {"misnested tables", "<table><tr><td><table><td></tr></p></div>", true},
        {"odd addresses", "<img src=\"\x01\x02\"><a href='javascript:x'>x</a>", true},
        {"absurd sizes", "<p style='width:-5px;height:1e99px;margin:-1e30px'>x</p>", true},
        {"broken UTF-8", std::string("\xff\xfe<p>\xc3</p>", 9), true},
        {"many unclosed siblings", "<ul>" + repeated("<li>item", 3000) + "</ul>", true},
        {"a few nested tables", repeated("<table><tr><td>", 4), true},
        {"a long page within its budget", repeated("<p>段落 text</p>", 5000), true},
        // Refused: their tree would take hundreds of megabytes.
        {"a megabyte of paragraphs", repeated("<p>段落 text</p>", 60000), false},
        {"a megabyte of words", "<p>" + repeated("a ", 500000) + "</p>", false},
        {"formatting tags left open, reopened in a thousand later blocks",
         "<div>" + numbered("<b class=c", ">", 250) + "</div>" + repeated("<div>x</div>", 1000),
         false},
        {"closing tags that each make what they close", "<p>x</p>" + repeated("</p>", 30000),
         false},
        {"tables whose rows and bodies the parser adds", repeated("<table><td>x</table>", 8000),
         false},
        {"a vast table grid",
         "<table><tr>" + repeated("<td>x", 3000) + repeated("<tr><td>x", 3000) + "</table>", false},
        // Refused: their layout would exhaust the stack or take minutes.
        {"very deep", repeated("<div>", 100000), false},
        {"very deep, then many closing tags", repeated("<div>", 100000) + repeated("</p>", 100000),
         false},
        {"deep behind slashes", repeated("<div/>", 5000), false},
        {"tables in tables", repeated("<table><tr><td>", 30), false},
        // Refused before either parser sees them: each attribute of a tag is compared with those
        // before it, for minutes.
        {"a tag with a thousand attributes", "<p " + numbered("a", "=x ", 1000) + ">x</p>", true},
        {"one with a hundred thousand", "<p " + numbered("a", "=x ", 100000) + ">x</p>", false},
        {"behind a comment the parser ends at once",
         "<!--><p " + numbered("a", " ", 100000) + ">-->", false},
        {"behind a title's text", "<title><script></title><p " + numbered("a", " ", 100000) + ">",
         false},
        // Its pieces count as words: a word of eight megabytes would take a gigabyte.
        {"a word of eight megabytes", "<p>" + std::string(8 << 20, 'w') + "</p>", false},
    };
    // A shown page finishes and a refused one fails with status 0. Painting, reading lines and
    // tapping then run after every case, whether a page was kept or not.
    for (const auto& c : cases) {
        recorder->events.clear();
        web->loadHTMLString(c.html);
        waitForLoads();
        EXPECT_EQ(recorder->events,
                  std::vector<std::string>{c.shown ? "finish about:blank" : "fail 0"})
            << c.name;
        gfx::Canvas canvas({320, 480}, 1);
        web->paintPage(canvas);
        web->textLines();
        web->takeTapAt({10, 10});
    }
}

TEST_F(WebViewTest, ThePagesScriptsShareOneTimeLimit) {
    showHtml("<p>x</p>" +
             repeated("<script>window.n = (window.n || 0) + 1; while (true) {}</script>", 5) +
             "<script>var last = 1</script>");
    // The first script sets n to 1 and uses up the time all the page's scripts share. So the later
    // ones, including the one defining last, never run.
    EXPECT_EQ(eval("n"), "1");
    EXPECT_EQ(eval("typeof last"), "undefined");
    EXPECT_EQ(eval("n + 1"), "2");  // what the application asks has a limit of its own
}

// The darkest pixel of the page's first line of text.
gfx::Color inkOfFirstLine(WebView& view) {
    gfx::Canvas canvas({320, 480}, 1);
    canvas.fillRect({0, 0, 320, 480}, gfx::Color::whiteColor());
    view.paintPage(canvas);
    auto image = canvas.image();
    auto lines = view.textLines();
    gfx::Color darkest = gfx::Color::whiteColor();
    if (lines.empty())
        return darkest;
    gfx::Rect r = lines[0].rect.intersection({0, 0, 320, 480});
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            gfx::Color c = image->pixelAt(x, y);
            if (c.red + c.green + c.blue < darkest.red + darkest.green + darkest.blue)
                darkest = c;
        }
    return darkest;
}

// Red means a strong red channel with weak green and blue; dark grey or blue text fails it.
bool isRed(const gfx::Color& ink) {
    return ink.red > 0.6 && ink.green < 0.4 && ink.blue < 0.4;
}

TEST_F(WebViewTest, StyleSheetsAreBoundedBeforeTheEngineSeesThem) {
    // The p sits inside 40 nested divs, so a chain of child selectors up to 40 parts can reach it.
    const std::string nested = "<style>p {margin:0}</style>" + repeated("<div>", 40) + "<p>x</p>";
    // Children of children: matched without trying one ancestor after another.
    auto descendants = [](int n) { return repeated("div > ", n) + "p"; };
    struct Case {
        std::string name;
        std::string html;
        bool red;
    } cases[] = {
        {"a selector of 32 parts applies",
         "<style>" + descendants(31) + " {color:red}</style>" + nested, true},
        {"one of 40 parts is dropped with its rule",
         "<style>" + descendants(39) + ", p {color:red}</style>" + nested, false},
        {"the rules after it apply",
         "<style>" + descendants(39) + " {color:blue} p {color:red}</style>" + nested, true},
        {"a selector 120 kilobytes long",
         "<style>" + repeated("div ", 30000) + "{color:blue} p {color:red}</style><p>x</p>", true},
        {"style text past its bound is ignored",
         "<style>" + repeated(".unused { color: blue }\n", 12000) + "p {color:red}</style><p>x</p>",
         false},
        {"in a sheet of its own as well",
         "<style>" + repeated(".unused { color: blue }\n", 12000) +
             "</style><style>p {color:red}"
             "</style><p>x</p>",
         false},
        // Matching it would try every way of choosing four of 250 ancestors, for each element.
        {"a rule too costly to match is dropped",
         "<style>p div div div div {color:blue} div {color:red}</style>" + repeated("<div>", 250) +
             "x",
         true},
        {"in a media block as well",
         "<style>@media screen { p div div div div {color:blue} div {color:red} }</style>" +
             repeated("<div>", 250) + "x",
         true},
        {"a sheet for print does not apply on the screen",
         "<style media='print'>p {color:red}</style><p>x</p>", false},
        {"a sheet for the screen does", "<style media='screen'>p {color:red}</style><p>x</p>",
         true},
        {"comments and strings hide no braces",
         "<style>/* } */ p[title='}'] {color:blue} p {color:red}</style><p>x</p>", true},
        // The engine ends a block at its first closing brace: what follows it would be rules.
        {"no rule hides in a declaration's block",
         "<style>p{x:{} body p{color:blue}} p{color:red}</style><p>x</p>", true},
        {"nor behind a quoted brace",
         "<style>p{content:\"} body p{color:blue} \"} p{color:red}</style><p>x</p>", true},
        {"nor in a media block",
         "<style>@media screen{p{x:{} body p{color:blue}}} p{color:red}</style><p>x</p>", true},
    };
    for (const auto& c : cases) {
        recorder->events.clear();
        showHtml(c.html);
        EXPECT_EQ(recorder->events, std::vector<std::string>{"finish about:blank"}) << c.name;
        gfx::Color ink = inkOfFirstLine(*web);
        EXPECT_EQ(isRed(ink), c.red)
            << c.name << ": " << ink.red << " " << ink.green << " " << ink.blue;
        // A colour sum under 2.0 shows something darker than near-white was drawn, so a false red
        // result is not just an empty line.
        EXPECT_LT(ink.red + ink.green + ink.blue, 2.0) << c.name;  // the text is drawn
    }
}

TEST_F(WebViewTest, SheetsFetchedForThePageAreBoundedAsWell) {
    stub.answer("sheet.css",
                StubServer::Answer::text("p{x:{} body p{color:blue}} p{color:red}", "text/css"));
    const std::string pages[] = {
        "<link rel='stylesheet' href='sheet.css'><p>x</p>",
        "<style>@import url(sheet.css);</style><p>x</p>",
    };
    for (const auto& page : pages) {
        web->loadHTMLString(page, url(""));
        waitForLoads(recorder->events.size() + 1);
        EXPECT_TRUE(isRed(inkOfFirstLine(*web))) << page;
    }
    // The sheet is fetched once per page, by the link and by the @import, and both times its
    // hidden rule stays inside the declaration block.
    EXPECT_EQ(stub.requestCount("sheet.css"), 2u);
}

// The engine fails, taking the process with it, on a media query with a parenthesis left open;
// a sheet for such media applies nowhere, and the page shows without it.
TEST_F(WebViewTest, ASheetForMediaTheEngineCannotReadIsLeftOut) {
    stub.answer("blue.css", StubServer::Answer::text("p{color:blue}", "text/css"));
    const std::string pages[] = {
        "<style>@media (,y){p{color:blue}} p{color:red}</style><p>x</p>",
        "<style>@import url(blue.css) screen, (,y); p{color:red}</style><p>x</p>",
        "<style>@import url(blue.css) {a: (,y} p{color:red}</style><p>x</p>",
        "<style media='screen, (,y)'>p{color:blue}</style><style>p{color:red}</style><p>x</p>",
        "<link rel='stylesheet' media='(' href='blue.css'><style>p{color:red}</style><p>x</p>",
    };
    for (const auto& page : pages) {
        recorder->events.clear();
        web->loadHTMLString(page, url(""));
        waitForLoads();
        EXPECT_EQ(recorder->events, std::vector<std::string>{"finish " + url("")}) << page;
        // Each page must still finish at its base address, with the unreadable sheet or rule left
        // out and the later red rule applied.
        EXPECT_TRUE(isRed(inkOfFirstLine(*web))) << page;
    }
}

// The engine puts a custom property's value in place of each var() until none is left: one that
// reaches itself would keep it at that for ever, wherever it comes from. The page shows, and
// properties that reach no cycle still apply.
const std::string kRedByProperty = "<style>:root{--red:red} p{color:var(--red)}</style>";

TEST_F(WebViewTest, CustomPropertiesThatReachThemselvesLeaveThePageShown) {
    // --a0 holds 8 letters and each step doubles, so --a40 would expand to 8 × 2^40 letters.
    std::string doubling = "--a0:xxxxxxxx;";
    for (int i = 1; i <= 40; ++i)
        doubling += "--a" + std::to_string(i) + ":var(--a" + std::to_string(i - 1) + ") var(--a" +
                    std::to_string(i - 1) + ");";
    struct Case {
        std::string name, html;
    } cases[] = {
        {"in a rule", "<style>p{--a:var(--a);width:var(--a)}</style><p>x"},
        {"on an ancestor", "<style>html{--a:var(--a)} p{border-color:var(--a)}</style><p>x"},
        {"two, each other", "<style>p{--a:var(--b);--b:var(--a);width:var(--a)}</style><p>x"},
        {"in a style attribute", "<p style='--a:var(--a);width:var(--a)'>x"},
        {"across attributes, one written with a character reference",
         "<div style='--a:var(--b)'><p style=\"--b:var(&#45;-a);width:var(--b)\">x</p></div>"},
        {"across a sheet and an attribute",
         "<style>div{--a:var(--b)}</style><div><p style='--b:var(--a);width:var(--b)'>x</p></div>"},
        {"named as any property", "<style>div{width:var(width)}</style><div><p>x</p></div>"},
        {"doubling at each step", "<p style='" + doubling + "width:var(--a40)'>x"},
    };
    for (const auto& c : cases) {
        recorder->events.clear();
        showHtml(kRedByProperty + c.html);
        EXPECT_EQ(recorder->events, std::vector<std::string>{"finish about:blank"}) << c.name;
        EXPECT_TRUE(isRed(inkOfFirstLine(*web))) << c.name;
    }
}

TEST_F(WebViewTest, AScriptSetsNoCustomPropertyThatReachesItself) {
    // The cycle is split between elements: d's --b refers to --c, and p's --c, set under the name
    // STYLE, refers back to --b. Setting class afterwards forces a restyle.
    showHtml(kRedByProperty +
             "<div id='d'><p id='p'>x</p></div><script>"
             "var p = document.getElementById('p'), d = document.getElementById('d');"
             "p.setAttribute('style', '--a:var(--a);width:var(--a)');"
             "d.setAttribute('style', '--b:var(--c)');"
             "p.setAttribute('STYLE', '--c:var(--b);width:var(--c)');"
             "p.setAttribute('class', 'restyled');"
             "var done = 1;</script>");
    EXPECT_EQ(eval("done"), "1");
    // What closed the cycle is blanked out.
    EXPECT_EQ(eval("p.getAttribute('style')"), std::string(12, ' ') + ";width:var(--c)");
    EXPECT_TRUE(isRed(inkOfFirstLine(*web)));
}

// The engine reads what a script hands it as a C string, up to its first NUL: to it an attribute
// named "style" and a NUL, in any case, is the style attribute, and a cycle set in it unchecked
// would keep the next restyle looping for good.
TEST_F(WebViewTest, WhatAScriptHandsTheEngineIsCheckedUpToItsFirstNul) {
    showHtml(
        "<p id=x>x</p><script>var d=document.getElementById('x');"
        "d.setAttribute('style\\u0000','--a:var(--a);color:var(--a)');"
        "d.setAttribute('class','z'); var done = 1</script>");
    EXPECT_EQ(eval("done"), "1");
    // The NUL-suffixed name still sets the style, and --a:var(--a) is blanked to 12 spaces.
    EXPECT_EQ(eval("d.getAttribute('style')"), std::string(12, ' ') + ";color:var(--a)");

    const std::string blanked = std::string(12, ' ') + ";width:var(--a)";
    struct Case {
        std::string name, script, style;
    } cases[] = {
        {"a name with a NUL", "p.setAttribute('style\\u0000', '--a:var(--a);width:var(--a)')",
         blanked},
        {"in capitals, more after the NUL",
         "p.setAttribute('STYLE\\u0000width', '--a:var(--a);width:var(--a)')", blanked},
        {"in mixed case", "p.setAttribute('sTyLe\\u0000', '--a:var(--a);width:var(--a)')", blanked},
        {"a value with a NUL, cut there",
         "p.setAttribute('style', '--a:var(--a);width:var(--a)\\u0000;--b:var(--b)')", blanked},
    };
    for (const auto& c : cases) {
        showHtml(kRedByProperty + "<p id='p'>x</p><script>var p = document.getElementById('p');" +
                 c.script + ";p.setAttribute('class', 'restyled'); var done = 1</script>");
        EXPECT_EQ(eval("done"), "1") << c.name;
        // In the last case only the part up to the NUL is kept, so --b is dropped and what remains
        // is blanked like the others.
        EXPECT_EQ(eval("p.getAttribute('style')"), c.style) << c.name;
        EXPECT_TRUE(isRed(inkOfFirstLine(*web))) << c.name;
    }

    // Text is laid out up to its NUL as well.
    eval("p.textContent = 'shown\\u0000hidden'");
    ASSERT_FALSE(web->textLines().empty());
    EXPECT_EQ(web->textLines().at(0).text, "shown");
}

TEST_F(WebViewTest, ScrollViewFillsTheWebViewAndCoversThePage) {
    auto scroll = web->scrollView();
    // The scroll view is the web view's subview, follows its frame, keeps its own bounce setting,
    // and takes the view's width with the laid-out page's 900 point height as its content size.
    EXPECT_EQ(scroll->superview(), web);
    web->setFrame({0, 0, 375, 100});
    EXPECT_EQ(scroll->frame(), gfx::Rect(0, 0, 375, 100));
    scroll->setBounces(false);
    EXPECT_FALSE(web->scrollView()->bounces());
    showHtml("<body style='margin:0'><div style='height:900px'></div></body>");
    EXPECT_EQ(scroll->contentSize(), gfx::Size(375, 900));
}

}  // namespace
