/*
 * Exercises the article screen (FindDetailVC) in two ways. Directly, XML is fed through an
 * XmlParser with the screen as its delegate, and the blocks it collects in findListInfo are read
 * back. End to end, the app harness runs with a StubServer answering find_info, then
 * find_info_list (the XML body), then find_info_comment. The fixture opens the screen the way the
 * feed does: it sets curFind on the shared ComObj, performs the tab controller's finddetail segue
 * and pumps the run loop until the loading overlay clears. Row heights are checked against the
 * cells' static calcHeight functions and the image cell's size cache, which every fixture test
 * clears first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ShareItVC.h"
#include "common/ComObj.h"
#include "find/FindCommentVC.h"
#include "find/FindDetailHeadCell.h"
#include "find/FindDetailImgCell.h"
#include "find/FindDetailTextCell.h"
#include "find/FindDetailVC.h"
#include "platform/net/XmlParser.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tests/harness/AppHarness.h"

namespace {

using testsupport::StubServer;
using Kind = ui::ProgressOverlay::Kind;
using nlohmann::json;

// Encodes a blank image of the given size as PNG bytes held in a string, so the stub server can
// serve it as image/png; only its dimensions matter here.
std::string png(int width, int height) {
    auto image = gfx::Image::create(width, height);
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

// The blocks the article screen reads from a document.
json blocksOf(const std::string& document) {
    // A new screen per call means every parse starts from an empty findListInfo; the screen is
    // only the parser's delegate here and is never shown.
    auto screen = FindDetailVC::create();
    auto parser = net::XmlParser::create(document);
    parser->setDelegate(std::static_pointer_cast<net::XmlParserDelegate>(screen));
    parser->parse();
    return screen->findListInfo;
}

// Builds the exact JSON shape stored per block, e.g. block("text", "Hello") gives
// {"type":"text","content":"Hello"}. Comparisons are whole-object equality, so any extra key on a
// stored block would fail them.
json block(const char* type, const std::string& content) {
    return {{"type", type}, {"content", content}};
}

// Each case pins one rule. In a<b>b</b>c the open text block keeps a and b, closes at </b> and
// loses c. A title start discards an open item's text. Only title and item with type exactly text
// or img make blocks. References are decoded, CDATA and comments add nothing, and a parse error
// keeps only the blocks closed before it.
TEST(FindArticleXml, BlocksFollowTheDocumentsStartsTextsAndEnds) {
    struct Case {
        const char* name;
        std::string document;
        json blocks;
    };
    const std::vector<Case> cases = {
        {"title, text and picture",
         R"(<a><title>Intro</title><item type="text">Hello</item>)"
         R"(<item type="img">http://x/p.png</item></a>)",
         json::array(
             {block("title", "Intro"), block("text", "Hello"), block("img", "http://x/p.png")})},
        {"inline markup closes the block and drops the rest",
         R"(<a><item type="text">a<b>b</b>c</item></a>)", json::array({block("text", "ab")})},
        {"a new block replaces an open one", R"(<a><item type="text">a<title>T</title></item></a>)",
         json::array({block("title", "T")})},
        {"unknown, missing or misspelt types",
         R"(<a><item type="video">v</item><item>n</item><item type="Text">c</item></a>)",
         json::array()},
        {"an empty text block", R"(<a><item type="text"></item></a>)",
         json::array({block("text", "")})},
        {"spaces, line breaks and references",
         "<a><item type=\"text\"> a &amp; b\n  c&#x4e2d; </item></a>",
         json::array({block("text", " a & b\n  c中 ")})},
        {"CDATA and comments add nothing",
         "<a><item type=\"text\">x<![CDATA[y]]><!--z-->w</item></a>",
         json::array({block("text", "xw")})},
        {"a malformed document keeps the blocks closed before the error",
         "<a><title>T</title><item type=\"text\">open", json::array({block("title", "T")})},
        {"title attributes are not read", R"(<a><title type="img">T</title></a>)",
         json::array({block("title", "T")})},
    };
    // All cases share one loop, so SCOPED_TRACE labels any failure with its case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blocksOf(c.document), c.blocks);
    }
}

// A body read in many small pieces grows in place: its text is copied a number of times that
// grows with the log of its length, not once per piece.
TEST(FindArticleXml, ABodyInManyPiecesGrowsInPlace) {
    // The delegate callbacks are driven by hand; the parser over an empty document only satisfies
    // their signatures.
    auto screen = FindDetailVC::create();
    auto parser = net::XmlParser::create("");
    screen->didStartElement(*parser, "item", {}, "item", {{"type", "text"}});
    // 20,000 one-character pieces, alternating x and a line break.
    constexpr int kPieces = 20'000;
    std::size_t moves = 0;
    const char* last = nullptr;
    for (int i = 0; i < kPieces; ++i) {
        screen->foundCharacters(*parser, i % 2 ? "\n" : "x");
        // A change in the content buffer's address means the string moved to a new allocation.
        // With geometric growth, 20,000 characters need about 15 moves, well under the 64 allowed;
        // a copy per piece would give about 20,000.
        const char* now = screen->curItem["content"].get_ref<const std::string&>().data();
        moves += now != last;
        last = now;
    }
    EXPECT_LE(moves, 64u);
    // Closing the item moves the block into findListInfo; the expected text is x followed by a
    // line break, repeated 10,000 times, so line breaks arrive unchanged.
    screen->didEndElement(*parser, "item", {}, "item");
    std::string expected;
    for (int i = 0; i < kPieces / 2; ++i)
        expected += "x\n";
    EXPECT_EQ(screen->findListInfo, json::array({block("text", expected)}));
}

// Serves one article (id 7) with a title, a paragraph and a 600×400 picture, and no comments.
class FindDetailTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        // The size cache is static and outlives any screen; clearing it keeps a size from an
        // earlier test from fixing a row height.
        FindDetailImgCell::clearSizeCache();
        // Status 0 marks success; the img and uicon URLs point back at the stub server so their
        // downloads resolve.
        server.answer("find_info", {{"status", 0},
                                    {"data",
                                     {{"title", "冬夜影单"},
                                      {"desc", "十部电影"},
                                      {"img", server.origin() + "/head.png"},
                                      {"uicon", server.origin() + "/icon.png"},
                                      {"isLike", 0}}}});
        // The body as XML text: a title, one paragraph and one picture, the three blocks later
        // tests count.
        server.answer(
            "find_info_list",
            StubServer::Answer::text("<a><title>第一部</title><item type=\"text\">好看</item>"
                                     "<item type=\"img\">" +
                                         server.origin() + "/p600.png</item></a>",
                                     "application/xml"));
        server.answer("p600.png", StubServer::Answer::text(png(600, 400), "image/png"));
        server.answer("find_info_comment", {{"status", 0}, {"data", json::array()}});
        // Launched last, so the app starts with every answer already in place.
        launch();
    }

    // Opened as the Find list opens it: curFind set, then the tab controller's "finddetail".
    // With wholeChain, until the comments (the chain's last step) have been answered.
    std::shared_ptr<FindDetailVC> openArticle(const json& id = "7", bool wholeChain = true) {
        // Counted before opening so the wait below needs this opening's own comment request.
        // Otherwise one left from an earlier loop iteration would satisfy it at once.
        const auto comments = server.requestCount("find_info_comment");
        getComObj()->curFind = std::make_shared<json>(json{{"id", id}, {"title", "t"}});
        // The segue reads curFind, so it must be set first; id is the only field the requests are
        // checked for.
        mainTab()->performSegueWithIdentifier("finddetail", nullptr);
        if (wholeChain) {
            pumpUntil([&] {
                return server.requestCount("find_info_comment") > comments &&
                       overlay().kind() != Kind::Status;
            });
        }
        waitIdle();
        return visible<FindDetailVC>();
    }
    // Returns whether the overlay left its Status kind before the pump gave up; layout and
    // transitions are finished either way.
    bool waitIdle() {
        bool idle = pumpUntil([&] { return overlay().kind() != Kind::Status; });
        settle();
        finishTransitions();
        return idle;
    }
    // Null when no article screen is visible or the weakly held button is gone; otherwise the
    // image shown in the normal state.
    std::shared_ptr<gfx::Image> likeImage() {
        auto screen = visible<FindDetailVC>();
        auto like = screen ? screen->uiFavouriteBtn.lock() : nullptr;
        return like ? like->imageForState(ui::ControlState::Normal) : nullptr;
    }
};

TEST_F(FindDetailTest, TheChainLoadsHeadBodyAndCommentsInTurn) {
    auto screen = openArticle();
    ASSERT_TRUE(screen);
    // Exactly one comment request also shows that the chain does not repeat a step.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_info_comment") == 1; }));
    waitIdle();
    EXPECT_EQ(server.lastRequest("find_info")->queryItems, (StubServer::Pairs{{"id", "7"}}));
    EXPECT_EQ(server.lastRequest("find_info_list")->query, "id=7");
    EXPECT_EQ(screen->findListInfo.size(), 3u);
    auto table = screen->tView.lock();
    ASSERT_TRUE(table);
    // Section 1 has one row per block; section 2 has a title row plus a placeholder row while
    // there are no comments.
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 2) << "the title and the no-comment row";
    EXPECT_TRUE(hasText("冬夜影单"));
    EXPECT_TRUE(hasText("好看"));
    EXPECT_TRUE(hasText("评论"));
    EXPECT_TRUE(mainNav()->isNavigationBarHidden());

    // The picture arrives once and sets its row's height for good.
    ASSERT_TRUE(pumpUntil(
        [&] { return FindDetailImgCell::cachedSize(server.origin() + "/p600.png").has_value(); }));
    settle();
    // Row 2 of section 1 is the picture. 250.375 is the height a 600×400 picture gets on a
    // 375-point table, as the width-375 case of FindDetailHeights shows.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(2, 1)).height(), 250.375);
}

// A paragraph is measured once for the table's width: later reloads (the comments arriving
// again after a comment) take the height measured first, a new width measures again.
TEST_F(FindDetailTest, AParagraphIsMeasuredOncePerWidth) {
    auto screen = openArticle();
    ASSERT_TRUE(screen);
    auto table = screen->tView.lock();
    const auto paragraph = ui::IndexPath::forRow(1, 1);
    const double first = table->rectForRowAtIndexPath(paragraph).height();
    // Row 1 of section 1 is the paragraph; its first height equals a fresh calcHeight for the same
    // text.
    EXPECT_DOUBLE_EQ(first, FindDetailTextCell::calcHeight(*table, block("text", "好看")));

    // Changed behind the screen's back: only a new measuring would see it.
    screen->findListInfo[1]["content"] = "好看\n\n\n\n";
    // Refetching the comments reloads the table. The row must keep its stored height although the
    // text now ends in four extra line breaks.
    screen->reqFindInfoComment();
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_info_comment") == 2; }));
    waitIdle();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(paragraph).height(), first);

    // Narrowing the table to 320 points measures again, so the changed text is seen and the row
    // grows.
    table->setFrame({0, 0, 320, table->frame().height()});
    table->reloadData();
    settle();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(paragraph).height(),
                     FindDetailTextCell::calcHeight(*table, block("text", "好看\n\n\n\n")));
    EXPECT_GT(table->rectForRowAtIndexPath(paragraph).height(), first);
}

TEST_F(FindDetailTest, TheIdIsEncodedIntoTheBodysAddress) {
    // Without the whole chain, openArticle returns once idle, so the body request is awaited here.
    openArticle("7&key=x y", false);
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_info_list") == 1; }));
    auto sent = server.lastRequest("find_info_list");
    // &, = and space become %26, %3D and %20. The server then decodes one id parameter instead of
    // splitting at & into a second key.
    EXPECT_EQ(sent->query, "id=7%26key%3Dx%20y");
    EXPECT_EQ(sent->queryItems, (StubServer::Pairs{{"id", "7&key=x y"}}));
}

TEST_F(FindDetailTest, AFailedStepEndsTheChain) {
    struct Case {
        const char* name;
        const char* method;
        StubServer::Answer answer;
        std::vector<std::string> messages;
        std::size_t bodyRequests, commentRequests;
    };
    // A refused head (status -3) shows the server's msg and asks for nothing more. A body
    // transport failure or a non-XML content type shows the list error and stops before the
    // comments. A malformed XML body is no error, so the comments are still requested.
    const std::vector<Case> cases = {
        {"head refused",
         "find_info",
         StubServer::Answer::json({{"status", -3}, {"msg", "文章不存在"}}),
         {"文章不存在"},
         0,
         0},
        {"body transport failure",
         "find_info_list",
         StubServer::Answer::failure(500),
         {"请求列表信息错误"},
         1,
         0},
        {"body of a refused type",
         "find_info_list",
         StubServer::Answer::text("<a/>", "text/html"),
         {"请求列表信息错误"},
         1,
         0},
        {"malformed body goes on",
         "find_info_list",
         StubServer::Answer::text("<a><title>T</title><item", "application/xml"),
         {},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides only this case's step, so the fixture's normal answers serve the rest of the
        // chain.
        server.answerOnce(c.method, c.answer);
        // Request counts and messages are cleared so each case's expectations count only its own
        // opening.
        server.clearRequests();
        overlay().clearHistory();
        auto screen = openArticle("7", false);
        ASSERT_TRUE(screen);
        // A condition that never holds makes this a fixed 0.3-second pump. It gives a stopped
        // chain time to prove it stopped; waiting for the missing request would never end.
        pumpUntil([] { return false; }, 0.3);
        waitIdle();
        EXPECT_EQ(infos(), c.messages);
        EXPECT_EQ(server.requestCount("find_info_list"), c.bodyRequests);
        EXPECT_EQ(server.requestCount("find_info_comment"), c.commentRequests);
        // Leaves through the back button, so the next case opens a new screen; the old one must be
        // gone.
        ASSERT_TRUE(tapText("返回"));
        finishTransitions();
        EXPECT_EQ(visible<FindDetailVC>(), nullptr);
    }
}

TEST_F(FindDetailTest, TheLikeMarkIsLikedOnlyForExactlyOne) {
    struct Case {
        json isLike;
        const char* image;
    };
    // Only isLike equal to 1, as a number or the text "1", shows the liked image. 0, 2 and a
    // missing field show the plain one.
    const Case cases[] = {{0, "发现收藏图标"},
                          {1, "发现已收藏图标"},
                          {2, "发现收藏图标"},
                          {"1", "发现已收藏图标"},
                          {json(), "发现收藏图标"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isLike.dump());
        json head = {{"title", "t"}};
        // The null case leaves isLike out of the head entirely.
        if (!c.isLike.is_null())
            head["isLike"] = c.isLike;
        server.answer("find_info", {{"status", 0}, {"data", head}});
        openArticle();
        EXPECT_EQ(likeImage(), gfx::Image::named(c.image));
        // Leaves the screen so the next case's openArticle pushes a new one with the new head.
        goBack();
    }
}

TEST_F(FindDetailTest, LikingMarksTheFeedStaleUnlessAlreadyLiked) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}}}});
    struct Case {
        json answer;
        bool flag;
        const char* message;
        Kind kind;
    };
    // Status 0 shows success and sets updatedFindFavourite so the feed reloads later. Status -1
    // shows the server's msg as info and leaves the flag clear. In both cases the button turns
    // liked and stays enabled.
    const Case cases[] = {
        {{{"status", 0}, {"msg", "ok"}}, true, "点赞成功", Kind::Success},
        {{{"status", -1}, {"msg", "您已经赞过了"}}, false, "您已经赞过了", Kind::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        server.answer("find_ok", c.answer);
        // Reset per case so the flag reflects only this case's like.
        getComObj()->updatedFindFavourite = false;
        openArticle();
        ASSERT_EQ(likeImage(), gfx::Image::named("发现收藏图标"));
        overlay().clearHistory();
        auto like = visible<FindDetailVC>()->uiFavouriteBtn.lock();
        ASSERT_TRUE(tap(like));
        ASSERT_TRUE(pumpUntil([&] { return overlay().kind() == c.kind; }));
        waitIdle();
        // The like request carries the id from curFind and the stored user key.
        EXPECT_EQ(server.lastRequest("find_ok")->queryItems,
                  (StubServer::Pairs{{"id", "7"}, {"key", "K1"}}));
        EXPECT_EQ(overlayHistory().back().text, c.message);
        EXPECT_EQ(likeImage(), gfx::Image::named("发现已收藏图标"));
        EXPECT_EQ(getComObj()->updatedFindFavourite, c.flag);
        EXPECT_TRUE(like->isEnabled());
        goBack();
    }
}

TEST_F(FindDetailTest, APostedCommentShowsInTheRefreshedList) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}}}});
    server.answer("commnet_find", {{"status", 0}, {"msg", "ok"}});
    auto screen = openArticle();
    ASSERT_TRUE(screen);
    auto table = screen->tView.lock();
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);

    ASSERT_TRUE(tapText("写评论"));
    // The gate's silent profile request, then the comment screen.
    pumpUntil([&] { return visible<FindCommentVC>() != nullptr; });
    finishTransitions();
    auto comment = visible<FindCommentVC>();
    ASSERT_TRUE(comment);
    // 0 is the same commentType the feed's comment button opens the screen with.
    EXPECT_EQ(comment->commentType, 0);
    // Answered before posting, so the refetch after the post returns the new comment.
    server.answer("find_info_comment",
                  {{"status", 0},
                   {"data", json::array({{{"name", "小多"}, {"msg", "真好"}, {"date", "今天"}}})}});
    typeText(comment->uiCommentText.lock(), "真好");
    ASSERT_TRUE(tapText("发布"));
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_info_comment") == 2; }));
    waitIdle();
    EXPECT_EQ(visible<FindDetailVC>(), screen);
    // Still two rows: the title and the one comment, now in place of the placeholder; the comment
    // row is 48 points high.
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 2)).height(), 48);
    EXPECT_TRUE(hasText("真好"));
    // Posting from the article screen sets neither of the feed's reload flags.
    EXPECT_FALSE(getComObj()->updatedFindFavourite || getComObj()->updatedFindComment);
}

TEST_F(FindDetailTest, ShareOpensThePanelOverTheArticle) {
    auto screen = openArticle();
    ASSERT_TRUE(tapText("分享"));
    // The share panel becomes the article screen's only child view controller.
    ASSERT_EQ(screen->childViewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareItVC>(screen->childViewControllers()[0]));
}

TEST(FindDetailHeights, RowsScaleWithTheTableWidth) {
    FindDetailImgCell::clearSizeCache();
    const std::string url = "http://x/p.png";
    struct Case {
        double width;
        double image;
    };
    // The expected values are for a 600×400 picture: 216 at 320 points and 250.375 at 375 points.
    const Case cases[] = {{320, 216}, {375, 250.375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto table = ui::TableView::create({0, 0, c.width, 600});
        FindDetailImgCell::clearSizeCache();
        // Before any size is cached, a picture row is 160 high.
        EXPECT_DOUBLE_EQ(FindDetailImgCell::calcHeight(*table, block("img", url)), 160)
            << "before the first arrival";
        EXPECT_TRUE(FindDetailImgCell::cacheSize(url, {600, 400}));
        // The first size cached for a URL is kept; later ones are refused.
        EXPECT_FALSE(FindDetailImgCell::cacheSize(url, {10, 10})) << "the first size counts";
        EXPECT_DOUBLE_EQ(FindDetailImgCell::calcHeight(*table, block("img", url)), c.image);
        // An empty text block measures 16.5 at either width.
        EXPECT_DOUBLE_EQ(FindDetailTextCell::calcHeight(*table, block("text", "")), 16.5);
    }
    auto table = ui::TableView::create({0, 0, 320, 600});
    // A head with an empty desc is 180 high.
    EXPECT_DOUBLE_EQ(FindDetailHeadCell::calcHeight(*table, {{"desc", ""}}), 180);
    // A zero width is refused, so nothing is cached for this URL.
    EXPECT_FALSE(FindDetailImgCell::cacheSize("http://x/empty.png", {0, 10}));
    // Cleared again so the static cache does not leak into later tests.
    FindDetailImgCell::clearSizeCache();
}

}  // namespace
