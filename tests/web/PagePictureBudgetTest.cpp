#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/WebView.h"
#include "platform/ui/web/PageContainer.h"
#include "tests/graphics/ZeroPng.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

using foundation::RunLoop;
using testsupport::StubServer;
using ui::WebView;

namespace {

class Finished : public ui::WebViewDelegate {
  public:
    int loads = 0;
    void webViewDidFinishLoad(WebView&) override { ++loads; }
    void didFailLoadWithError(WebView&, const ui::WebLoadError&) override { ++loads; }
};

StubServer::Answer pngAnswer(int w, int h, double delay = 0) {
    auto bytes = gfxtest::zeroPng(w, h, 8, gfxtest::PngColour::Grey, false);
    auto answer = StubServer::Answer::text({bytes.begin(), bytes.end()}, "image/png");
    answer.delay = delay;
    return answer;
}

// A page's pictures share one budget of decoded bytes, whatever the picture cache keeps: the
// picture that does not fit is not decoded and shows as a missing one; the rest of the page
// shows.
TEST(PagePictureBudget, APictureBeyondThePagesBudgetIsNotDecodedAndTheRestShows) {
    RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    testsupport::TempFolder data;
    foundation::UserDefaults::resetStandard(data.path());
    net::WebImageLoader::resetShared();
    StubServer stub;
    // The large one alone fills the budget; it arrives after the small one has taken a share.
    const int side = 4096;
    static_assert(std::size_t{side} * side * 4 <= ui::web::PageResources::kMaxPictureBytes);
    stub.answer("small.png", pngAnswer(10, 20));
    stub.answer("large.png", pngAnswer(side, side, 0.3));
    stub.answer("page.html",
                StubServer::Answer::text("<body style='margin:0'><img src='small.png' alt='小'>"
                                         "<div><img src='large.png' alt='大'></div><p>正文</p>"
                                         "</body>",
                                         "text/html; charset=utf-8"));
    auto finished = std::make_shared<Finished>();
    auto web = WebView::create({0, 0, 320, 480});
    web->setDelegate(finished);
    web->loadRequest(ui::UrlRequest::requestWithUrl(stub.origin() + "/web/page.html"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished->loads > 0; }, 30.0));

    std::vector<std::string> shown;
    for (const auto& line : web->textLines())
        shown.push_back(line.text + (line.rect.height() > 0 ? " shown" : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"小 shown", "大", "正文 shown"}));
    EXPECT_EQ(stub.requestCount("large.png"), 1u);
    EXPECT_FALSE(
        net::WebImageLoader::shared().cache().imageFromMemory(stub.origin() + "/web/large.png"));

    web.reset();
    net::WebImageLoader::resetShared();
    RunLoop::resetMain();
}

}  // namespace
