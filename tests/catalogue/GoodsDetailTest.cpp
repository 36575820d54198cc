/*
 * Drives the goods detail screen against the stub server. Each test opens the detail the way the
 * list or the movie screens would. It waits for the content_info, ifFav and content_comment
 * requests, then checks rows, buy bar, favourite star, photo wall and navigation. SetUp clears the
 * static description-height cache, launches the app, swaps the plan screens for empty controllers
 * and gives default answers for comments and favourite state; tests override answers before
 * opening. open, waitFor and waitForNetwork pump until request counts reach a target, no status
 * overlay shows and the client's operation queue is empty, so assertions run on settled screens.
 */
#include <gtest/gtest.h>

#include <functional>

#include "account/LoginVC.h"
#include "account/ShareItVC.h"
#include "catalogue/BaiduMapVC.h"
#include "catalogue/GoodsDetailDescCell.h"
#include "catalogue/GoodsDetailVC.h"
#include "catalogue/GoodsItem.h"
#include "find/FindCommentVC.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using nlohmann::json;

// The type field picks the layout: 0 gives the movie rows and the seat-booking title, 1 the
// performance rows; the ids appear in every request this screen sends.
const json kPlay = {{"id", 201}, {"type", 1}, {"name", "老街坊"}};
const json kMovie = {{"id", 101}, {"type", 0}, {"name", "星河彼岸"}};

// A detail record holding every field the rows display; saleFlag defaults to the text "1", which
// the buy-bar test varies.
json playDetail(const std::string& saleFlag = "1") {
    return {{"saleFlag", saleFlag},
            {"img", ""},
            {"title", "老街坊"},
            {"info", "京味儿话剧"},
            {"tags", {"话剧", "经典"}},
            {"time", "12月20日-12月31日"},
            {"price", "180-540"},
            {"addressName", "岚渡东直门剧场"},
            {"addr", "北京市东城区东直门南大街5号"},
            {"tel", "010-64001227"},
            {"detail", "<p>介绍</p>"}};
}

// Wraps data in the success envelope, status 0, that the screen expects from every call.
json ok(json data) {
    return {{"status", 0}, {"msg", "成功"}, {"data", std::move(data)}};
}

class GoodsDetailTest : public CatalogueTest {
  protected:
    void SetUp() override {
        // The height cache is static and outlives screens, so it is cleared before and after each
        // test to stop one test's measurements reaching another.
        GoodsDetailDescCell::resetHeightCache();
        launch();
        // Stand-ins for the screens the detail opens that come with their own screens.
        auto board = ui::Application::shared().storyboard();
        for (const char* scene : {"MoviePlanVC", "PlayPlanVC"})
            board->registerScene(scene, [] { return ui::ViewController::create(); });
        // These defaults let every open get answers even where a test only cares about the detail:
        // an empty comment list and a non-favourite item.
        server.answer("content_comment", ok(json::array()));
        server.answer("ifFav", ok({{"isLike", 0}}));
        settle();
    }
    void TearDown() override { GoodsDetailDescCell::resetHeightCache(); }

    // Opens the detail as the list does and waits for its first answers.
    std::shared_ptr<GoodsDetailVC> open(const json& item, bool waitForComments = true) {
        // Outside movie mode the detail takes its item from the shared curContent, so it has to be
        // set before the segue runs.
        getComObj()->curContent = item;
        mainTab()->performSegueWithIdentifier("goodsdetail", nullptr);
        finishTransitions();
        auto detail = visible<GoodsDetailVC>();
        if (!detail)
            return nullptr;
        // waitForComments is false only where the detail answer is malformed, because comments are
        // requested only after a usable detail arrives.
        pumpUntil([&] {
            return server.requestCount("ifFav") >= 1 &&
                   (!waitForComments || server.requestCount("content_comment") >= 1) &&
                   overlay().kind() != Kind::Status;
        });
        waitForNetwork();
        return detail;
    }
    // Opens the detail as the movie screens do: movie mode, the movie given with the segue.
    void openMovieMode() {
        // In movie mode the item travels on the segue as baseInfo instead of curContent; the
        // comment tests rely on this to show that a stale curContent is ignored.
        mainTab()->performSegueWithIdentifier(
            "goodsdetail", nullptr, [](ui::StoryboardSegue& segue) {
                auto next =
                    std::dynamic_pointer_cast<GoodsDetailVC>(segue.destinationViewController());
                next->isMovie = true;
                next->baseInfo = kMovie;
            });
    }
    std::shared_ptr<GoodsDetailVC> detail() const { return visible<GoodsDetailVC>(); }
    std::shared_ptr<ui::TableView> detailTable() const { return detail()->tView.lock(); }
    int rows(int section) const { return detailTable()->numberOfRowsInSection(section); }
    // Shown means present and visible through the view tree, not merely not hidden.
    bool buyBarShown() const {
        auto bar = detail()->uiBuyView.lock();
        return bar && testsupport::ViewSearch::isShown(*bar);
    }
    std::shared_ptr<gfx::Image> star() const {
        return detail()->uiFavouriteBtn.lock()->imageForState(ui::ControlState::Normal);
    }
    // With a user key stored, favourite requests carry key=K1; the "me" answer serves the account
    // check that the sign-in gate makes on the stored key.
    void signIn() {
        getComObj()->setUserKey("K1");
        server.answer("me", ok({{"name", "小多"}}));
    }
    bool waitFor(const std::string& method, std::size_t calls = 1) {
        bool done = pumpUntil([&] {
            return server.requestCount(method) >= calls && overlay().kind() != Kind::Status;
        });
        // waitForNetwork is called first so it runs even when the first wait timed out; true needs
        // both waits to succeed.
        done = waitForNetwork() && done;
        finishTransitions();
        return done;
    }
};

TEST_F(GoodsDetailTest, APerformanceShowsItsRowsAndAsksForDetailFavouriteAndComments) {
    server.answer("content_info", ok(playDetail()));
    server.answer(
        "content_comment",
        ok(json::array(
            {{{"img", ""}, {"name", "丽娜"}, {"msg", "好看"}, {"date", "2026-12-10"}},
             {{"img", ""}, {"name", "路人甲"}, {"msg", "一般"}, {"date", "2026-12-11"}}})));
    auto screen = open(kPlay);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->baseInfo, kPlay);

    auto info = server.lastRequest("content_info");
    ASSERT_TRUE(info);
    // Numeric id and type are sent as text in the query, e.g. 201 and 1.
    EXPECT_EQ(info->queryItems, (StubServer::Pairs{{"id", "201"}, {"type", "1"}}));
    // When signed out the key parameter is left out entirely rather than sent empty.
    EXPECT_EQ(server.lastRequest("ifFav")->queryItems, (StubServer::Pairs{{"id", "201"}}))
        << "no key while signed out";
    EXPECT_EQ(server.lastRequest("content_comment")->queryItems,
              (StubServer::Pairs{{"id", "201"}}));
    EXPECT_EQ(screen->uiWebView.lock()->request()->url,
              server.origin() + "/dovrel/web/photoWall.html?id=201&type=1");

    EXPECT_EQ(detailTable()->numberOfSections(), 3);
    EXPECT_EQ(rows(0), 5);
    EXPECT_EQ(rows(1), 1);
    // With n comments the comment section has n + 1 rows: two comments give 3 here, while an empty
    // list gives 2 (title plus a no-comment row).
    EXPECT_EQ(rows(2), 3);
    // The price row shows the raw range behind a ￥ sign.
    for (const char* text : {"老街坊", "京味儿话剧", "话剧", "12月20日-12月31日", "￥180-540",
                             "岚渡东直门剧场", "北京市东城区东直门南大街5号", "010-64001227"})
        EXPECT_TRUE(hasText(text)) << text;
    EXPECT_EQ(screen->uiBuyBtn.lock()->titleForState(ui::ControlState::Normal), "立即购买");
    EXPECT_TRUE(buyBarShown());
    // The comments lie below the first screenful.
    scrollBy(detailTable(), 400);
    EXPECT_TRUE(hasText("丽娜"));
    EXPECT_TRUE(hasText("一般"));
}

TEST_F(GoodsDetailTest, RowsFollowTheItemsType) {
    struct Case {
        json item;
        int rows;
        const char* buyTitle;
    };
    // Type 2 is neither kind and gets no info rows but the performance button title; the string
    // values "7" and "0" behave like their numbers, so that item is a movie.
    const Case cases[] = {
        {kMovie, 3, "选座购票"},
        {kPlay, 5, "立即购买"},
        {{{"id", 9}, {"type", 2}}, 0, "立即购买"},
        {{{"id", "7"}, {"type", "0"}}, 3, "选座购票"},
    };
    server.answer("content_info", ok(playDetail()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        ASSERT_TRUE(open(c.item));
        EXPECT_EQ(rows(0), c.rows);
        EXPECT_EQ(detail()->uiBuyBtn.lock()->titleForState(ui::ControlState::Normal), c.buyTitle);
        goBack();
        finishTransitions();
        EXPECT_EQ(detail(), nullptr);
    }
}

TEST_F(GoodsDetailTest, TheBuyBarFollowsTheSaleFlagOutsideMovieMode) {
    struct Case {
        const char* name;
        json saleFlag;
        bool movieMode;
        bool shown;
    };
    // Only the text "1" shows the bar: the number 1 and a missing field hide it, and movie mode
    // hides it whatever the flag says.
    const Case cases[] = {
        {"on sale", "1", false, true},
        {"not on sale", "0", false, false},
        {"a number is not the text", 1, false, false},
        {"missing", nullptr, false, false},
        {"movie mode", "1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json record = playDetail();
        if (c.saleFlag.is_null())
            record.erase("saleFlag");
        else
            record["saleFlag"] = c.saleFlag;
        // A slow answer: until it comes the bar shows outside movie mode.
        server.answer("content_info", slow(ok(record), 0.3));
        if (c.movieMode) {
            openMovieMode();
        } else {
            getComObj()->curContent = kPlay;
            mainTab()->performSegueWithIdentifier("goodsdetail", nullptr);
        }
        finishTransitions();
        ASSERT_TRUE(detail());
        // Before the slow detail arrives, visibility depends only on the mode.
        EXPECT_EQ(buyBarShown(), !c.movieMode);
        // The comments request follows the detail answer, so one more comments call marks the
        // detail as handled.
        ASSERT_TRUE(waitFor("content_comment", server.requestCount("content_comment") + 1));
        EXPECT_EQ(buyBarShown(), c.shown);
        EXPECT_EQ(detail()->canBuy, c.shown);
        if (c.movieMode) {
            // Movie mode uses the id from baseInfo, 101, for all three requests.
            EXPECT_EQ(server.lastRequest("content_info")->param("id"), "101");
            EXPECT_EQ(server.lastRequest("ifFav")->param("id"), "101");
            EXPECT_EQ(server.lastRequest("content_comment")->param("id"), "101");
        }
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, AnswersOfAnotherShapeLeaveTheScreenAsItWas) {
    // A string where a record belongs leaves contentInfo null, fetches no comments, keeps the two
    // placeholder comment rows and leaves the bar as it was before the answer.
    server.answer("content_info", ok("not a record"));
    ASSERT_TRUE(open(kPlay, false));
    waitFor("content_info");
    EXPECT_TRUE(detail()->contentInfo.is_null());
    EXPECT_EQ(server.requestCount("content_comment"), 0u) << "comments follow a detail only";
    EXPECT_EQ(rows(2), 2);
    EXPECT_TRUE(buyBarShown());
    goBack();
    finishTransitions();

    server.answer("content_info", ok(playDetail()));
    // A comments answer that is an object rather than an array is ignored, so commentAry stays
    // null while the detail itself still renders.
    server.answer("content_comment", ok({{"name", "x"}}));
    ASSERT_TRUE(open(kPlay));
    EXPECT_TRUE(detail()->commentAry.is_null());
    EXPECT_EQ(rows(2), 2) << "the title row and no comment";
    EXPECT_TRUE(hasText("￥180-540"));
}

TEST_F(GoodsDetailTest, AnEmptyOrMissingCommentListShowsNoCommentRow) {
    server.answer("content_info", ok(playDetail()));
    for (const json& data : {json::array(), json()}) {
        // The second case is an envelope with no data field at all; like an empty array, it gives
        // the title row plus the no-comment row.
        server.answer("content_comment", data.is_null() ? json{{"status", 0}} : ok(data));
        ASSERT_TRUE(open(kMovie));
        EXPECT_EQ(rows(2), 2);
        scrollBy(detailTable(), 400);
        EXPECT_TRUE(hasText("暂无评论"));
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, TheFavouriteMark) {
    struct Case {
        const char* name;
        json isLike;
        StubServer::Answer fav;
        const char* image;
        Kind kind;
        const char* message;
    };
    const auto broken = StubServer::Answer::failure();
    // Status 0 and status -1 both end with the star marked; other failure statuses leave it
    // unmarked and show the server's message, and a transport failure shows the fixed network
    // message while keeping the star shown at opening.
    const Case cases[] = {
        {"added", 0, StubServer::Answer::json(ok("")), "五星已收藏按钮.png", Kind::Success,
         "收藏成功"},
        {"already one", 0,
         StubServer::Answer::json({{"status", -1}, {"msg", "已经收藏过了"}, {"data", ""}}),
         "五星已收藏按钮.png", Kind::Info, "已经收藏过了"},
        {"refused", 0,
         StubServer::Answer::json({{"status", -3}, {"msg", "内容不存在"}, {"data", ""}}),
         "五星收藏按钮.png", Kind::Info, "内容不存在"},
        {"no network", 0, broken, "五星收藏按钮.png", Kind::Info, "网络错误"},
        {"a favourite at opening", 1, broken, "五星已收藏按钮.png", Kind::Info, "网络错误"},
    };
    signIn();
    server.answer("content_info", ok(playDetail()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("ifFav", ok({{"isLike", c.isLike}}));
        server.answer("fav_content", c.fav);
        ASSERT_TRUE(open(kPlay));
        EXPECT_EQ(server.lastRequest("ifFav")->queryItems,
                  (StubServer::Pairs{{"key", "K1"}, {"id", "201"}}));
        // The star at opening follows isLike: 1 gives the marked image, anything else the unmarked
        // one.
        const auto opening =
            gfx::Image::named(c.isLike == 1 ? "五星已收藏按钮.png" : "五星收藏按钮.png");
        EXPECT_TRUE(pumpUntil([&] { return star() == opening; }, 2));
        overlay().clearHistory();
        const auto sent = server.requestCount("fav_content");
        ASSERT_TRUE(tap(detail()->uiFavouriteBtn.lock()));
        ASSERT_TRUE(waitFor("fav_content", sent + 1));
        EXPECT_EQ(server.lastRequest("fav_content")->queryItems,
                  (StubServer::Pairs{{"id", "201"}, {"key", "K1"}, {"type", "1"}}));
        EXPECT_EQ(star(), gfx::Image::named(c.image));
        // The button is enabled again whatever the outcome.
        EXPECT_TRUE(detail()->uiFavouriteBtn.lock()->isEnabled());
        bool shown = false;
        for (const auto& e : overlayHistory())
            shown = shown || (e.kind == c.kind && e.text == c.message);
        EXPECT_TRUE(shown) << c.message;
        advance(5);
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, AFavouriteWhileSignedOutSignsInFirst) {
    server.answer("content_info", ok(playDetail()));
    server.answer("fav_content", ok(""));
    // The login answer's data becomes the new user key, which the favourite request sent after
    // sign-in must carry.
    server.answer("login", ok("K9"));
    ASSERT_TRUE(open(kPlay));
    auto screen = detail();
    auto star = screen->uiFavouriteBtn.lock();

    // Going back from sign-in: the button comes back, nothing is sent.
    ASSERT_TRUE(tap(star));
    finishTransitions();
    ASSERT_TRUE(visible<LoginVC>());
    // The star stays disabled while the sign-in screen is open and is enabled again whether the
    // user backs out or signs in.
    EXPECT_FALSE(star->isEnabled()) << "disabled while the gate is open";
    ASSERT_TRUE(tap(findButton("返回")));
    finishTransitions();
    EXPECT_EQ(detail(), screen);
    EXPECT_TRUE(star->isEnabled());
    EXPECT_EQ(server.requestCount("fav_content"), 0u);

    ASSERT_TRUE(tap(star));
    finishTransitions();
    auto login = visible<LoginVC>();
    ASSERT_TRUE(login);
    typeText(login->uiUserName.lock(), "dovrel");
    typeText(login->uiPassword.lock(), "dovrel123");
    ASSERT_TRUE(tap(findButton("登录")));
    ASSERT_TRUE(waitFor("login"));
    ASSERT_TRUE(waitFor("fav_content"));
    EXPECT_EQ(detail(), screen);
    EXPECT_EQ(server.lastRequest("fav_content")->param("key"), "K9");
    EXPECT_TRUE(star->isEnabled());
    EXPECT_EQ(this->star(), gfx::Image::named("五星已收藏按钮.png"));
}

TEST_F(GoodsDetailTest, DraggingPastOneHundredPointsShowsThePhotoWall) {
    server.answer("content_info", ok(playDetail()));
    ASSERT_TRUE(open(kPlay));
    auto screen = detail();
    auto table = detailTable();
    auto showTable = screen->uiShowTViewBtn.lock();

    // A drag of exactly -100 is not past the limit; the table stays and the wall button stays
    // hidden.
    table->simulateDrag({0, -100});
    settle();
    advance(0.5);
    EXPECT_TRUE(testsupport::ViewSearch::isShown(*table)) << "-100 is not past the limit";
    EXPECT_TRUE(showTable->isHidden());

    // At -101 the wall button shows at once at full alpha, and the table hides only after the 0.5
    // fade, along with the back, favourite and share buttons and the buy bar.
    table->simulateDrag({0, -101});
    settle();
    EXPECT_EQ(showTable->alpha(), 1) << "fading in";
    EXPECT_FALSE(table->isHidden()) << "until the fade ends";
    advance(0.5);
    EXPECT_TRUE(table->isHidden());
    for (const auto& v :
         {screen->uiBackBtn.lock(), screen->uiFavouriteBtn.lock(), screen->uiShareBtn.lock()})
        EXPECT_TRUE(v->isHidden());
    EXPECT_TRUE(screen->uiBuyView.lock()->isHidden());
    EXPECT_TRUE(testsupport::ViewSearch::isShown(*showTable));
}

TEST_F(GoodsDetailTest, BuyingOpensTheDatesForAMovieAndTheTimesForAPerformance) {
    struct Case {
        json item;
        const char* scene;
    };
    const Case cases[] = {{kMovie, "MoviePlanVC"}, {kPlay, "PlayPlanVC"}};
    auto board = ui::Application::shared().storyboard();
    signIn();
    server.answer("content_info", ok(playDetail()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::shared_ptr<ui::ViewController> opened;
        // The factory keeps the controller it creates, so the test can check that this very
        // instance was pushed.
        board->registerScene(c.scene, [&opened] {
            opened = ui::ViewController::create();
            return opened;
        });
        // Cleared first, so the check below shows that buying sets curMovie to the item for a
        // movie and leaves it null for a performance.
        getComObj()->curMovie = nullptr;
        ASSERT_TRUE(open(c.item));
        ASSERT_TRUE(tap(detail()->uiBuyBtn.lock()));
        ASSERT_TRUE(pumpUntil([&] { return opened != nullptr; }));
        finishTransitions();
        EXPECT_EQ(visibleController(), opened);
        EXPECT_EQ(getComObj()->curMovie, goodsType(c.item) == GoodsType::Movie ? c.item : json());
        // Two pops: the plan screen, then the detail.
        goBack();
        finishTransitions();
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, TheTelephoneRowDials) {
    server.answer("content_info", ok(playDetail()));
    ASSERT_TRUE(open(kPlay));
    ASSERT_TRUE(selectRow(detailTable(), 4, 0));
    // The telephone row opens a telprompt URL with the number as given; selecting another row adds
    // no URL.
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              std::vector<std::string>{"telprompt://010-64001227"});
    ASSERT_TRUE(selectRow(detailTable(), 1, 0));
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u) << "other rows do nothing";
}

TEST_F(GoodsDetailTest, ACommentWrittenHereShowsInTheRefreshedList) {
    // In movie mode the comment goes on the movie shown, not on the older current item.
    struct Case {
        const char* name;
        bool movieMode;
        const char* id;
        const char* type;
    };
    const Case cases[] = {{"an item", false, "201", "1"}, {"movie mode", true, "101", "0"}};
    signIn();
    server.answer("content_info", ok(playDetail()));
    server.answer("comment_content", {{"status", 0}, {"msg", "发布成功"}, {"data", ""}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("content_comment", ok(json::array()));
        if (c.movieMode) {
            // curContent holds the performance, so the movie-mode case shows the comment goes on
            // baseInfo (101, type 0) instead.
            getComObj()->curContent = kPlay;
            const auto before = server.requestCount("content_comment");
            openMovieMode();
            finishTransitions();
            ASSERT_TRUE(waitFor("content_comment", before + 1));
        } else {
            ASSERT_TRUE(open(kPlay));
        }
        auto screen = detail();
        ASSERT_TRUE(screen);
        const auto listed = server.requestCount("content_comment");
        scrollBy(detailTable(), 400);
        ASSERT_TRUE(tap(findButton("写评论")));
        // The gate asks the server about the stored key first.
        ASSERT_TRUE(waitForVisible<FindCommentVC>());
        finishTransitions();
        auto comment = visible<FindCommentVC>();
        ASSERT_TRUE(comment);
        // The comment screen is opened with commentType 1 for comments on a detail item.
        EXPECT_EQ(comment->commentType, 1);

        server.answer("content_comment", ok(json::array({{{"img", ""},
                                                          {"name", "小多"},
                                                          {"msg", "很好看"},
                                                          {"date", "2026-12-14 20:00"}}})));
        typeText(comment->uiCommentText.lock(), "很好看");
        ASSERT_TRUE(tap(findButton("发布")));
        // Posts are counted across cases, so the second case waits for a second post.
        ASSERT_TRUE(waitFor("comment_content", c.movieMode ? 2 : 1));
        auto posted = server.lastRequest("comment_content");
        EXPECT_EQ(posted->param("id"), c.id);
        EXPECT_EQ(posted->param("type"), c.type);
        // A successful post refreshes the list; its one comment gives 2 rows, the title plus that
        // comment.
        ASSERT_TRUE(waitFor("content_comment", listed + 1));
        EXPECT_EQ(detail(), screen);
        EXPECT_EQ(rows(2), 2);
        EXPECT_EQ(screen->commentAry.size(), 1u);
        scrollBy(detailTable(), 400);
        EXPECT_TRUE(hasText("很好看"));
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, EachDetailCommentsOnItsOwnItemWhateverWasOpenedAbove) {
    // A movie's detail, the same movie's venue opening another movie's detail in movie mode
    // above it, a comment there, then back to the first detail and a comment on it.
    signIn();
    server.answer("content_info", ok(playDetail()));
    server.answer("comment_content", {{"status", 0}, {"msg", "发布成功"}, {"data", ""}});
    auto first = open(kMovie);
    ASSERT_TRUE(first);
    const json other = {{"id", "102"}, {"type", 0}, {"title", "长街少年"}};
    mainTab()->performSegueWithIdentifier("goodsdetail", nullptr, [&](ui::StoryboardSegue& segue) {
        auto next = std::dynamic_pointer_cast<GoodsDetailVC>(segue.destinationViewController());
        next->isMovie = true;
        next->baseInfo = other;
    });
    finishTransitions();
    // One comments fetch per detail: the first, then the one in movie mode above it.
    ASSERT_TRUE(waitFor("content_comment", 2));

    auto comment = [&](const std::string& text, std::size_t posts) {
        scrollBy(detailTable(), 400);
        ASSERT_TRUE(tap(findButton("写评论")));
        ASSERT_TRUE(waitForVisible<FindCommentVC>());
        finishTransitions();
        typeText(visible<FindCommentVC>()->uiCommentText.lock(), text);
        ASSERT_TRUE(tap(findButton("发布")));
        ASSERT_TRUE(waitFor("comment_content", posts));
    };
    comment("第二部", 1);
    // The upper detail posts with its own baseInfo id, 102, even though the movie below has id
    // 101.
    EXPECT_EQ(server.lastRequest("comment_content")->param("id"), "102");
    ASSERT_NE(detail(), first);
    goBack();
    finishTransitions();
    ASSERT_EQ(detail(), first);
    comment("第一部", 2);
    auto posted = server.lastRequest("comment_content");
    EXPECT_EQ(posted->param("id"), "101");
    EXPECT_EQ(posted->param("msg"), "第一部");
    EXPECT_EQ(server.lastRequest("content_comment")->param("id"), "101")
        << "the list refreshed is the first detail's own";
}

TEST_F(GoodsDetailTest, TheAddressRowOpensTheVenueMapAndShareOpensThePanel) {
    server.answer("content_info", ok(playDetail()));
    ASSERT_TRUE(open(kPlay));
    auto screen = detail();
    ASSERT_TRUE(tap(findButton("分享")));
    bool panel = false;
    for (const auto& child : screen->childViewControllers())
        panel = panel || std::dynamic_pointer_cast<ShareItVC>(child) != nullptr;
    EXPECT_TRUE(panel);
    // The share panel is removed so it no longer covers the table when the address row is
    // selected.
    for (const auto& child : screen->childViewControllers())
        child->removeFromParentViewController();

    ASSERT_TRUE(selectRow(detailTable(), 3, 0));
    finishTransitions();
    auto map = visible<BaiduMapVC>();
    ASSERT_TRUE(map);
    // The map receives the record's addr field, not the venue name.
    EXPECT_EQ(map->addrStr, "北京市东城区东直门南大街5号");
}

TEST_F(GoodsDetailTest, ThePhotoWallGoesBackOnlyWhenItsPageAnswersZero) {
    struct Case {
        const char* name;
        const char* script;
        bool back;
    };
    // Only '0' or the number 0 from the page takes the view back; '1', an empty string, a thrown
    // error or a missing function all keep the photo wall.
    const Case cases[] = {
        {"0", "function handleBackKey() { return '0'; }", true},
        {"1", "function handleBackKey() { return '1'; }", false},
        {"empty", "function handleBackKey() { return ''; }", false},
        {"the number 0", "function handleBackKey() { return 0; }", true},
        {"throws", "function handleBackKey() { throw new Error('no'); }", false},
        {"no such function", "", false},
    };
    server.answer("content_info", ok(playDetail()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("photoWall.html",
                      StubServer::Answer::text(std::string("<html><body><p>wall</p><script>") +
                                                   c.script + "</script></body></html>",
                                               "text/html"));
        ASSERT_TRUE(open(kPlay));
        auto screen = detail();
        // The page must finish loading so its script is defined before the back button asks it.
        ASSERT_TRUE(pumpUntil([&] { return !screen->uiWebView.lock()->isLoading(); }));
        detailTable()->simulateDrag({0, -150});
        advance(0.5);
        ASSERT_TRUE(detailTable()->isHidden());
        ASSERT_TRUE(tap(findButton("返回详情")));
        advance(0.5);
        EXPECT_EQ(!detailTable()->isHidden(), c.back);
        EXPECT_EQ(screen->uiShowTViewBtn.lock()->isHidden(), c.back);
        EXPECT_EQ(!screen->uiBuyView.lock()->isHidden(), c.back) << "on sale: the bar follows";
        goBack();
        finishTransitions();
    }
}

TEST_F(GoodsDetailTest, TheDescriptionHeightIsMeasuredOnceAndSharedByItsHtml) {
    const std::string html =
        "<html><body style=\"margin:0\"><div style=\"height:250px\"></div></body></html>";
    json record = playDetail();
    record["detail"] = html;
    server.answer("content_info", ok(record));
    const ui::IndexPath descRow = ui::IndexPath::forRow(0, 1);

    ASSERT_FALSE(GoodsDetailDescCell::heightCache().has_value());
    ASSERT_TRUE(open(kPlay));
    EXPECT_TRUE(
        pumpUntil([&] { return detailTable()->rectForRowAtIndexPath(descRow).height() == 294.5; }));
    ASSERT_TRUE(GoodsDetailDescCell::heightCache().has_value());
    // Entries are keyed by the description HTML, so any item with the same text reuses the height.
    EXPECT_EQ(GoodsDetailDescCell::heightCache()->at(html), 250);
    // The reload that the height caused loads nothing again.
    EXPECT_TRUE(pumpUntil([] { return ui::WebView::loadingCount() == 0; }));
    detailTable()->reloadData();
    settle();
    // After loading ends, a reload starts no new web view load, since the height is taken from the
    // cache.
    EXPECT_EQ(ui::WebView::loadingCount(), 0u);
    goBack();
    finishTransitions();

    // Another item with the same description, and the first one again: the height is known as
    // soon as the detail arrives.
    for (const json& item : {kMovie, kPlay}) {
        SCOPED_TRACE(item.dump());
        ASSERT_TRUE(open(item));
        EXPECT_EQ(detailTable()->rectForRowAtIndexPath(descRow).height(), 294.5);
        // Two more opens with the same HTML still leave a single cache entry.
        EXPECT_EQ(GoodsDetailDescCell::heightCache()->size(), 1u);
        goBack();
        finishTransitions();
    }

    // Without a description the row keeps its base height.
    record.erase("detail");
    server.answer("content_info", ok(record));
    ASSERT_TRUE(open(kPlay));
    EXPECT_EQ(detailTable()->rectForRowAtIndexPath(descRow).height(), 44.5);
}

TEST_F(GoodsDetailTest, AClosedDetailIsFreedAndItsLateAnswersChangeNothing) {
    // The 0.3 delay lets the screen close before the detail arrives; the weak pointer expiring
    // shows the pending request does not keep the screen alive, and no comments request follows
    // the late answer.
    server.answer("content_info", slow(ok(playDetail()), 0.3));
    getComObj()->curContent = kPlay;
    mainTab()->performSegueWithIdentifier("goodsdetail", nullptr);
    finishTransitions();
    std::weak_ptr<GoodsDetailVC> weak = detail();
    ASSERT_FALSE(weak.expired());
    goBack();
    finishTransitions();
    ASSERT_TRUE(waitFor("content_info"));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(server.requestCount("content_comment"), 0u) << "no chain from a closed screen";
}

}  // namespace
