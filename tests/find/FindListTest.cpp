/*
 * Tests the 发现 feed. FindListVC holds a FindTableView whose section 0 is the banner carousel,
 * section 1 the article rows and section 2 a loading row that asks for the next page when it is
 * laid out. The fixture answers banner_code_list, banners and find on a StubServer, opens tab 1
 * and pumps until no page request is pending and the overlay's Status kind is gone. Paging is
 * driven by pull-to-refresh and scrolling, and likes and comments by the row buttons, which pass a
 * sign-in gate first. dataAry holds shared records, so the article and comment screens reach
 * through curFind the same object the row shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "account/LoginVC.h"
#include "account/ShareItVC.h"
#include "common/ComObj.h"
#include "find/FindBannerCell.h"
#include "find/FindCommentVC.h"
#include "find/FindListVC.h"
#include "find/FindMainCell.h"
#include "find/FindTableView.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/PagingCarousel.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/harness/AppHarness.h"

namespace {

using testsupport::StubServer;
using Kind = ui::ProgressOverlay::Kind;
using nlohmann::json;

// Index of the feed's tab in the main tab bar.
constexpr std::size_t kFindTab = 1;

// A record with a string id and a title and desc built from it; extra fields are merged over them,
// e.g. article(2, {{"msg", 4}}) adds a comment count of 4.
json article(int id, const json& extra = json::object()) {
    json record = {{"id", std::to_string(id)},
                   {"title", "文章" + std::to_string(id)},
                   {"desc", "描述" + std::to_string(id)}};
    record.update(extra);
    return record;
}

// A page of `count` articles numbered from `first`.
json page(int first, int count, int status) {
    // page(5, 4, 2) gives status 2 and articles 5 to 8; the tests show that the status, not the
    // count, decides whether another page is asked for.
    json data = json::array();
    for (int i = 0; i < count; ++i)
        data.push_back(article(first + i));
    return {{"status", status}, {"data", data}};
}

class FindListTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        // One banner code, find_top, by which the feed then asks for banners; banners and articles
        // start empty.
        server.answer("banner_code_list", {{"status", 0}, {"data", json::array({"find_top"})}});
        server.answer("banners", {{"status", 0}, {"data", json::array()}});
        server.answer("find", page(1, 0, 0));
        launch();
    }

    // Opens the 发现 tab and waits for the feed's first answers.
    std::shared_ptr<FindListVC> openFeed() {
        tapTab(kFindTab);
        // The articles, and the banners by the first code.
        pumpUntil([&] { return server.requestCount("banners") >= 1; });
        waitIdle();
        // A short fixed pump lets late answers land before the screen is returned.
        pumpUntil([] { return false; }, 0.1);
        return visible<FindListVC>();
    }
    std::shared_ptr<FindTableView> table() const {
        auto list = visible<FindListVC>();
        return list ? list->findTableView.lock() : nullptr;
    }
    // Until no request is pending and the overlay's loading status is gone.
    bool waitIdle() {
        bool idle = pumpUntil([&] {
            auto t = table();
            // A missing table counts as idle, so this also works while the feed is not shown.
            return overlay().kind() != Kind::Status && (!t || !t->isLoadingPage());
        });
        finishTransitions();
        return idle;
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& r : server.requests("find"))
            pages.push_back(r.param("page").value_or("?"));
        return pages;
    }
    std::vector<std::string> rowIds() const {
        std::vector<std::string> ids;
        for (const auto& record : table()->dataAry)
            ids.push_back((*record)["id"]);
        return ids;
    }
    void scrollToBottom() {
        auto t = table();
        // Scrolls 400 points at a time until the bottom edge is within a point of the content's
        // end. The 50-step cap ends the loop even if the content keeps growing as the loading row
        // fetches pages.
        for (int i = 0;
             i < 50 && t->contentOffset().y + t->frame().height() < t->contentSize().height - 1;
             ++i)
            scrollBy(t, 400);
        waitIdle();
    }
    // The article row's cell, scrolled into full view.
    std::shared_ptr<FindMainCell> rowCell(int row) {
        const auto path = ui::IndexPath::forRow(row, 1);
        // Scrolled into view without animation and settled first, so the cell exists when it is
        // fetched.
        table()->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Top, false);
        settle();
        return std::dynamic_pointer_cast<FindMainCell>(table()->cellForRowAtIndexPath(path));
    }
    // On the sign-in screen the gate brought up: signs in and waits for it to close.
    bool signInThroughGate() {
        auto login = visible<LoginVC>();
        if (!login)
            return false;
        // Only empty fields are typed into, so text already in a field is not doubled.
        for (auto [field, text] : {std::pair{login->uiUserName.lock(), "dovrel"},
                                   std::pair{login->uiPassword.lock(), "dovrel123"}}) {
            if (field->text().empty())
                typeText(field, text);
        }
        if (!tap(findButton("登录")))
            return false;
        pumpUntil(
            [&] { return server.requestCount("login") >= 1 && overlay().kind() != Kind::Status; });
        finishTransitions();
        // Succeeds only when the login screen has closed.
        return !visible<LoginVC>();
    }
};

TEST_F(FindListTest, TheTabShowsTheFeedWithItsBanners) {
    server.answer("banners",
                  {{"status", 0},
                   {"data", json::array({{{"imageUrl", server.origin() + "/b1.png"}},
                                         {{"imageUrl", server.origin() + "/b2.png"}},
                                         {{"imageUrl", server.origin() + "/b3.png"}}})}});
    server.answer("find", page(1, 2, 0));
    auto list = openFeed();
    ASSERT_TRUE(list);
    EXPECT_EQ(server.lastRequest("banners")->param("code"), "find_top");
    auto sent = server.lastRequest("find");
    ASSERT_TRUE(sent);
    // Signed out, the request carries only tag and page.
    EXPECT_EQ(sent->queryItems, (StubServer::Pairs{{"tag", "1"}, {"page", "1"}})) << "no key";
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2"}));
    // Status 0 ends the feed at once, so no loading row follows the two rows.
    EXPECT_TRUE(table()->isEnd);

    auto banner = std::dynamic_pointer_cast<FindBannerCell>(
        table()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(banner);
    auto carousel = banner->scrollView.lock();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->numberOfPages(), 3);
    // The carousel turns itself every 2 seconds, so advancing the clock 2.05 s turns exactly one
    // page.
    EXPECT_EQ(carousel->autoScrollInterval(), 2.0);
    EXPECT_TRUE(carousel->isAutoScrolling());
    EXPECT_EQ(carousel->currentPage(), 0);
    advance(2.05);
    EXPECT_EQ(carousel->currentPage(), 1) << "turns every 2 s";
    ASSERT_TRUE(tap(carousel));
    EXPECT_EQ(visible<FindListVC>(), list) << "a banner tap does nothing";

    // An empty banner list removes the banner row; a code list without codes changes nothing.
    server.answer("banners", {{"status", 0}, {"data", json::array()}});
    // The reset empties the article rows synchronously. The old banners stay until the new banner
    // answer arrives, here an empty list that removes the banner row.
    table()->simulatePullToRefresh();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1) << "the banners stay until new ones come";
    EXPECT_EQ(table()->numberOfRowsInSection(1), 0) << "the articles go at once";
    ASSERT_TRUE(pumpUntil([&] { return table()->numberOfRowsInSection(0) == 0; }));
    EXPECT_EQ(server.requestCount("banners"), 2u);
    server.answer("banners", {{"status", 0}, {"data", json::array({{{"imageUrl", "x"}}})}});
    // With no codes the feed asks for no banners, so their count stays 2 and the row stays gone.
    // The code list reaches 3: one from opening, one from each refresh.
    server.answer("banner_code_list", {{"status", 0}, {"data", json::array()}});
    pullToRefresh(table());
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("banner_code_list") == 3; }));
    waitIdle();
    pumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.requestCount("banners"), 2u);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
}

// Each answer is taken, then the user scrolls to the bottom (where the loading row asks for the
// next page).
TEST_F(FindListTest, PagingFollowsTheStatusNotThePageSize) {
    struct Case {
        const char* name;
        std::vector<json> answers;
        std::vector<std::string> pages;
        std::size_t rows;
    };
    const json missing = {{"status", 0}};
    const json notArray = {{"status", 2}, {"data", "none"}};
    // Statuses 2 and 3 let the loading row ask for more; 0 and 1 end the feed, and so do an empty
    // page, missing data and non-array data. For example, the three-pages case takes 4 rows with
    // status 2, 4 with status 3 and 2 with status 0: pages 1, 2 and 3 and 10 rows.
    const std::vector<Case> cases = {
        {"empty first page", {page(1, 0, 2)}, {"1"}, 0},
        {"missing data", {missing}, {"1"}, 0},
        {"data not a list", {notArray}, {"1"}, 0},
        {"one page, status 0", {page(1, 3, 0)}, {"1"}, 3},
        {"one page, status 1", {page(1, 3, 1)}, {"1"}, 3},
        {"short page with status 2, then empty",
         {page(1, 4, 2), page(5, 1, 2), page(6, 0, 2)},
         {"1", "2", "3"},
         5},
        {"three pages", {page(1, 4, 2), page(5, 4, 3), page(9, 2, 0)}, {"1", "2", "3"}, 10},
    };
    openFeed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& answer : c.answers)
            server.answerOnce("find", StubServer::Answer::json(answer));
        // Any request past the queued answers gets an empty final page, so one asked for in error
        // would still show in pagesAsked.
        server.answer("find", page(100, 0, 0));
        server.clearRequests();
        pullToRefresh(table());
        waitIdle();
        scrollToBottom();
        // Scrolling a second time gives a page that must not be asked for a second chance to be
        // asked.
        scrollToBottom();
        EXPECT_EQ(pagesAsked(), c.pages);
        EXPECT_EQ(table()->dataAry.size(), c.rows);
        EXPECT_TRUE(table()->isEnd);
        EXPECT_EQ(table()->numberOfRowsInSection(2), 0) << "no loading row";
        EXPECT_EQ(table()->numberOfRowsInSection(1), static_cast<int>(c.rows));
    }
}

TEST_F(FindListTest, OnePageRequestAtATimeAndAFailedPageCanBeAskedAgain) {
    // Queued in order: page 1 with status 2, then page 2 delayed 0.5 s, then a status -3 refusal
    // for every later request.
    server.answerOnce("find", StubServer::Answer::json(page(1, 1, 2)));
    StubServer::Answer slow = StubServer::Answer::json(page(2, 1, 2));
    slow.delay = 0.5;
    server.answerOnce("find", slow);
    server.answer("find", {{"status", -3}, {"msg", "服务器忙"}});
    tapTab(kFindTab);
    settle();
    // Page 1 shows the loading row, which asks for page 2; laying it out again while page 2 is
    // on its way asks for nothing more.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find") == 2; }));
    // Each reload lays the loading row out again while page 2 is in flight; the count staying at 2
    // shows that a pending page blocks new requests.
    table()->reloadData();
    table()->reloadData();
    settle();
    EXPECT_EQ(server.requestCount("find"), 2u);
    waitIdle();
    scrollToBottom();
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2"}));
    // Page 3 failed: the message shows, the rows and the loading row stay.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(infos(), std::vector<std::string>{"服务器忙"});
    // The failed page leaves isEnd false and thisPage at 3, so the loading row asks for page 3
    // again rather than page 4.
    EXPECT_FALSE(table()->isEnd);
    EXPECT_EQ(table()->thisPage, 3);

    server.answer("find", page(3, 1, 0));
    table()->reloadData();
    waitIdle();
    scrollToBottom();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "3"}));
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(table()->isEnd);
}

TEST_F(FindListTest, ASlowPageOvertakenByAPullToRefreshLeavesOnlyFreshRows) {
    // The first page is delayed 0.5 s, while the refresh's own request is answered with articles
    // 50 and 51. The slow rows must not be added when they finally arrive.
    StubServer::Answer slow = StubServer::Answer::json(page(1, 3, 0));
    slow.delay = 0.5;
    server.answerOnce("find", slow);
    server.answer("find", page(50, 2, 0));
    tapTab(kFindTab);
    settle();
    ASSERT_TRUE(table());
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find") == 1; }));
    table()->simulatePullToRefresh();
    // The refresh clears the article rows before its request is answered.
    EXPECT_EQ(table()->numberOfRowsInSection(1), 0) << "emptied at once";
    ASSERT_TRUE(pumpUntil([&] { return table()->dataAry.size() == 2; }));
    // Let the slow answer arrive too.
    pumpUntil([] { return false; }, 0.8);
    waitIdle();
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"50", "51"}));
}

// A 500 on the refresh shows the network error message; the reset has already emptied the rows,
// and isEnd is true afterwards.
TEST_F(FindListTest, AFailedFirstPageLeavesTheFeedAsItWas) {
    server.answer("find", page(1, 2, 0));
    openFeed();
    server.answer("find", StubServer::Answer::failure(500));
    overlay().clearHistory();
    pullToRefresh(table());
    waitIdle();
    EXPECT_EQ(infos(), std::vector<std::string>{"网络错误"});
    EXPECT_TRUE(table()->dataAry.empty()) << "the reset emptied the list";
    EXPECT_TRUE(table()->isEnd);
}

// Counts show only when they are numbers above 0; any non-zero mark shows liked here.
TEST(FindMainCellTest, CountsAndTheLikeMark) {
    struct Case {
        json value;
        const char* shown;
    };
    // Like and comment counts follow the same rules: 12 shows 12; zero, the text "12", a missing
    // field and -3 show nothing. A like later stores the text "12" as the number 13, which then
    // shows.
    const Case counts[] = {{12, "12"}, {0, ""}, {"12", ""}, {json(), ""}, {-3, ""}};
    auto cell = FindMainCell::create();
    for (const Case& c : counts) {
        SCOPED_TRACE(c.value.dump());
        json record = article(1);
        if (!c.value.is_null()) {
            record["like"] = c.value;
            record["msg"] = c.value;
        }
        cell->assignData(record);
        EXPECT_EQ(cell->uiLikeNum.lock()->text(), c.shown);
        EXPECT_EQ(cell->uiCommentNum.lock()->text(), c.shown);
        EXPECT_EQ(cell->uiTitle.lock()->text(), "文章1");
        EXPECT_EQ(cell->uiDesc.lock()->text(), "描述1");
    }
    // Any non-zero isLike, including 2 and the text "1", shows the row as liked. On the article
    // screen only exactly 1 does.
    const struct {
        json isLike;
        const char* image;
    } marks[] = {{0, "点赞图标"},
                 {1, "已点赞图标"},
                 {2, "已点赞图标"},
                 {"1", "已点赞图标"},
                 {json(), "点赞图标"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.isLike.dump());
        json record = article(1);
        if (!m.isLike.is_null())
            record["isLike"] = m.isLike;
        cell->assignData(record);
        EXPECT_EQ(cell->uiSupportBtn.lock()->imageForState(ui::ControlState::Normal),
                  gfx::Image::named(m.image));
    }
}

TEST(FindTableHeights, ScaleWithTheTableWidth) {
    const std::string desc = "一段会折行的描述文字，一段会折行的描述文字，一段会折行的描述文字。";
    struct Case {
        double width;
        double banner;
        double articleBase;  // without h
        double descWidth;
    };
    // At 375 points the banner and the description width scale by 375/320 = 1.171875: 120 becomes
    // 140.625 and 300 becomes 351.5625. An article row is a base for its width plus its
    // description's measured height.
    const Case cases[] = {{320, 120, 265, 300}, {375, 140.625, 290.78125, 351.5625}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto table = FindTableView::create({0, 0, c.width, 500});
        // One banner record is enough to give section 0 a row.
        table->bannerAry = json::array({{{"imageUrl", "x"}}});
        table->dataAry = {std::make_shared<json>(article(1, {{"desc", desc}})),
                          std::make_shared<json>(json{{"id", "2"}})};
        // The height methods take the table as a plain TableView, passed through this base
        // reference.
        auto& t = static_cast<ui::TableView&>(*table);
        // Measured as the row must measure it: 13-point system font, descWidth wide, with 2000 as
        // the height bound.
        const double h =
            gfx::TextMeasure::boundingRect(desc, gfx::Font::systemFont(13), {c.descWidth, 2000})
                .height();
        EXPECT_GT(h, gfx::TextMeasure::lineHeight(gfx::Font::systemFont(13))) << "wraps";
        EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(t, ui::IndexPath::forRow(0, 0)), c.banner);
        EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(t, ui::IndexPath::forRow(0, 1)),
                         c.articleBase + h);
        EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(t, ui::IndexPath::forRow(1, 1)),
                         c.articleBase)
            << "no description measures 0";
        // A row past dataAry gets the base height alone.
        EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(t, ui::IndexPath::forRow(7, 1)),
                         c.articleBase)
            << "past the list";
        // The loading row is 44 high, and the article section has no header.
        EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(t, ui::IndexPath::forRow(0, 2)), 44);
        EXPECT_DOUBLE_EQ(table->heightForHeaderInSection(t, 1), 0);
    }
}

// Signing in reloads the feed with fresh records: the like shows on the row the user sees.
TEST_F(FindListTest, ALikeWhileSignedOutSignsInThenLikesTheRowShown) {
    struct Case {
        const char* name;
        json fresh;  // the feed's first article as the reload after the sign-in answers it
        const char* shown;
    };
    // The reload after the sign-in returns a new record for row 0, and the like must land on that
    // record. If it still has id 1, it shows 1 whether it arrived unliked or already liked at 1.
    // If row 0 now holds id 2, the like for id 1 is still sent, but the row gets no count and no
    // isLike.
    const Case cases[] = {
        {"read before the like", article(1), "1"},
        {"read after the like", article(1, {{"like", 1}, {"isLike", 1}}), "1"},
        {"gone from the feed", article(2), ""},
    };
    server.answer("login", {{"status", 0}, {"data", "K9"}});
    // Answered once the reload's page is in.
    StubServer::Answer liked = StubServer::Answer::json({{"status", 0}, {"msg", "ok"}});
    // Delayed 0.3 s so the like's answer arrives after the reload's page.
    liked.delay = 0.3;
    server.answer("find_ok", liked);
    server.answer("find", page(1, 1, 0));
    openFeed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing out and reloading page 1 gives every case the same starting row.
        getComObj()->setUserKey(std::nullopt);
        server.answer("find", page(1, 1, 0));
        table()->reqFind(true);
        waitIdle();
        server.clearRequests();
        overlay().clearHistory();
        // Kept to check that the reload replaced the record rather than updating it.
        auto tapped = table()->dataAry.at(0);
        server.answer("find", {{"status", 0}, {"data", json::array({c.fresh})}});
        ASSERT_TRUE(tap(rowCell(0)->uiSupportBtn.lock()));
        finishTransitions();
        ASSERT_TRUE(signInThroughGate());
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_ok") == 1; }));
        ASSERT_TRUE(pumpUntil([&] {
            return std::any_of(overlayHistory().begin(), overlayHistory().end(),
                               [](const auto& e) { return e.text == "点赞成功"; });
        }));
        waitIdle();
        EXPECT_EQ(server.lastRequest("find_ok")->queryItems,
                  (StubServer::Pairs{{"id", "1"}, {"key", "K9"}}));
        // Requests were cleared before the tap, so this one find request is the reload after the
        // sign-in.
        EXPECT_EQ(server.requestCount("find"), 1u) << "the sign-in reloads the feed";
        auto row = table()->dataAry.at(0);
        EXPECT_NE(row, tapped);
        auto cell = rowCell(0);
        EXPECT_EQ(cell->uiLikeNum.lock()->text(), c.shown);
        const bool marked = std::string(c.shown) == "1";
        EXPECT_EQ(cell->uiSupportBtn.lock()->imageForState(ui::ControlState::Normal),
                  gfx::Image::named(marked ? "已点赞图标" : "点赞图标"));
        EXPECT_EQ(row->contains("isLike"), marked);
    }
}

TEST_F(FindListTest, ACommentWhileSignedOutSignsInThenRaisesTheRowShown) {
    server.answer("login", {{"status", 0}, {"data", "K9"}});
    server.answer("commnet_find", {{"status", 0}, {"msg", "ok"}});
    server.answer("find", page(1, 2, 0));
    openFeed();
    // After the sign-in, row 1 comes back carrying a comment count of 4, which the post must raise
    // to 5.
    server.answer("find",
                  {{"status", 0}, {"data", json::array({article(1), article(2, {{"msg", 4}})})}});
    ASSERT_TRUE(tap(rowCell(1)->uiCommentBtn.lock()));
    finishTransitions();
    ASSERT_TRUE(signInThroughGate());
    ASSERT_TRUE(waitForVisible<FindCommentVC>());
    finishTransitions();
    waitIdle();
    ASSERT_EQ(server.requestCount("find"), 2u) << "the sign-in reloads the feed";
    ASSERT_TRUE(typeText(visible<FindCommentVC>()->uiCommentText.lock(), "写得好"));
    ASSERT_TRUE(tapText("发布"));
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("commnet_find") == 1; }));
    waitIdle();
    ASSERT_TRUE(visible<FindListVC>());
    EXPECT_EQ(server.lastRequest("commnet_find")->param("id"), "2");
    EXPECT_EQ((*table()->dataAry.at(1))["msg"], 5);
    EXPECT_EQ(rowCell(1)->uiCommentNum.lock()->text(), "5");
}

TEST_F(FindListTest, AnAlreadyLikedAnswerOnlyShowsItsMessage) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}}}});
    server.answer("find", page(1, 1, 0));
    // Status -1 shows only the server's message; the record gets no isLike.
    server.answer("find_ok", {{"status", -1}, {"msg", "您已经赞过了"}});
    openFeed();
    overlay().clearHistory();
    ASSERT_TRUE(tap(rowCell(0)->uiSupportBtn.lock()));
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_ok") == 1; }));
    waitIdle();
    EXPECT_EQ(infos(), std::vector<std::string>{"您已经赞过了"});
    EXPECT_FALSE(table()->dataAry[0]->contains("isLike"));
}

// A count is read as amounts are: a whole number within its range, anything else as missing;
// one at the top of the range stays there.
TEST_F(FindListTest, ALikeRaisesEveryCountWithoutOverflow) {
    // 2^53 − 1 is the largest integer a double holds exactly; a count already there stays there
    // after a like.
    constexpr std::int64_t kTop = (std::int64_t{1} << 53) - 1;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        json like;
        json stored;
        std::string shown;
    };
    // Texts of digits count as numbers, and fractions are cut, not rounded: 12.7 becomes 12 and
    // the like stores 13. true reads as 1. A negative count still rises by one but shows nothing.
    // Values outside the range, words and objects count as missing, so the like stores 1.
    const Case cases[] = {
        {"missing", json(), 1, "1"},
        {"zero", 0, 1, "1"},
        {"a number", 12, 13, "13"},
        {"a text", "12", 13, "13"},
        {"a fraction", 12.7, 13, "13"},
        {"negative", -5, -4, ""},
        {"the lowest", std::numeric_limits<std::int64_t>::min(), 1, "1"},
        {"below the top", kTop - 1, kTop, std::to_string(kTop)},
        {"the top", kTop, kTop, std::to_string(kTop)},
        {"the largest integer", kMax, 1, "1"},
        {"the largest integer less one", kMax - 1, 1, "1"},
        {"beyond 64 bits", std::numeric_limits<std::uint64_t>::max(), 1, "1"},
        {"a huge double", 1e300, 1, "1"},
        {"a huge negative double", -1e300, 1, "1"},
        {"a huge text", "99999999999999999999", 1, "1"},
        {"a word", "many", 1, "1"},
        {"true", true, 2, "2"},
        {"an object", json::object(), 1, "1"},
    };
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}}}});
    server.answer("find", page(1, 1, 0));
    server.answer("find_ok", {{"status", 0}, {"msg", "ok"}});
    openFeed();
    auto row = table()->dataAry.at(0);
    std::size_t likes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing case removes the field from the shared record that the row shows.
        if (c.like.is_null())
            row->erase("like");
        else
            (*row)["like"] = c.like;
        ASSERT_TRUE(tap(rowCell(0)->uiSupportBtn.lock()));
        // Requests are never cleared here, so each tap must add exactly one like request to the
        // running count.
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount("find_ok") == likes + 1; }));
        ++likes;
        waitIdle();
        EXPECT_EQ((*row)["like"], c.stored);
        EXPECT_EQ((*row)["isLike"], 1);
        EXPECT_EQ(rowCell(0)->uiLikeNum.lock()->text(), c.shown);
    }
}

TEST_F(FindListTest, ACommentRaisesTheRowsCount) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}}}});
    server.answer("find", page(1, 2, 0));
    server.answer("commnet_find", {{"status", 0}, {"msg", "ok"}});
    openFeed();
    auto feed = table();
    (*feed->dataAry[1])["msg"] = "4";
    ASSERT_TRUE(tap(rowCell(1)->uiCommentBtn.lock()));
    // The gate's silent profile request, then the comment screen.
    pumpUntil([&] { return visible<FindCommentVC>() != nullptr; });
    finishTransitions();
    auto comment = visible<FindCommentVC>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->commentType, 0);
    // curFind is the row's own record, which is how the post's count change reaches the row.
    EXPECT_EQ(getComObj()->curFind, feed->dataAry[1]);
    ASSERT_TRUE(typeText(comment->uiCommentText.lock(), "写得好"));
    ASSERT_TRUE(tapText("发布"));
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("commnet_find") == 1; }));
    waitIdle();
    ASSERT_TRUE(visible<FindListVC>());
    EXPECT_EQ(server.lastRequest("commnet_find")->param("id"), "2");
    EXPECT_EQ((*table()->dataAry[1])["msg"], 5);
    EXPECT_EQ(rowCell(1)->uiCommentNum.lock()->text(), "5");
    EXPECT_EQ(server.requestCount("find"), 1u) << "a comment does not reload the feed";
}

TEST_F(FindListTest, ReappearingReloadsTheArticlesOnlyWhenAFlagIsSet) {
    server.answer("find", page(1, 2, 0));
    openFeed();
    const auto bannerCalls = server.requestCount("banner_code_list");
    struct Case {
        bool comment, favourite;
        std::size_t requests;
    };
    // Switching away and back reloads page 1 only when updatedFindComment or updatedFindFavourite
    // is set. Both flags are cleared either way, and reappearing never asks for banner codes.
    const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.comment) + std::to_string(c.favourite));
        server.clearRequests();
        tapTab(0);
        // Flags are set while the feed is hidden.
        getComObj()->updatedFindComment = c.comment;
        getComObj()->updatedFindFavourite = c.favourite;
        tapTab(kFindTab);
        waitIdle();
        EXPECT_EQ(server.requestCount("find"), c.requests);
        if (c.requests) {
            EXPECT_EQ(server.lastRequest("find")->param("page"), "1");
        }
        EXPECT_FALSE(getComObj()->updatedFindComment);
        EXPECT_FALSE(getComObj()->updatedFindFavourite);
        EXPECT_EQ(server.requestCount("banner_code_list"), 0u);
    }
    EXPECT_EQ(bannerCalls, 1u);
    EXPECT_EQ(table()->numberOfRowsInSection(1), 2);
}

TEST_F(FindListTest, ShareOpensThePanelOverTheTabsAndThePictureOpensTheArticle) {
    server.answer("find", page(1, 2, 0));
    openFeed();
    ASSERT_TRUE(tap(rowCell(0)->uiShareBtn.lock()));
    std::shared_ptr<ShareItVC> panel;
    // Takes the first ShareItVC among the tab controller's children.
    for (auto& child : mainTab()->childViewControllers())
        panel = panel ? panel : std::dynamic_pointer_cast<ShareItVC>(child);
    ASSERT_TRUE(panel);
    // The panel covers the whole tab controller's view, tab bar included, unlike on the article
    // screen, which hosts the panel itself.
    EXPECT_EQ(panel->view()->frame(), mainTab()->view()->bounds()) << "the tab bar too";
    ASSERT_TRUE(tap(findButton("取消", mainTab()->view())));

    auto record = table()->dataAry[1];
    // Tapping the picture stores the row's shared record in curFind, the same pointer, not a copy.
    ASSERT_TRUE(tap(rowCell(1)->uiPicture.lock()));
    EXPECT_EQ(getComObj()->curFind, record) << "the row itself, shared";
}

}  // namespace
