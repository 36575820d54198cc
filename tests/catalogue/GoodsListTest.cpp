/*
 * Drives the catalogue list screen against a stub server and checks how its menu, paging, loading
 * row, cells and row taps behave. Each test answers the "content" endpoint, launches the screen
 * with a menu, and pumps the run loop with waitForPages, settle or pumpUntil before it reads the
 * table, the overlay history and the list's fields. A menu entry is a title and an id joined by a
 * colon. An entry's sub-entries form a second menu row, and the list then asks for the id of the
 * first sub-entry. Requests are compared as "id/page" texts collected by sentIds, so each looped
 * case calls clearRequests first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/GoodsMenuItemCell.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Application.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using nlohmann::json;

// The first entry has two sub-entries, so launching with this menu shows a second row and loads id
// 21 rather than id 2.
const json kTwoRowMenu = json::array({
    {{"item", "电影:2"}, {"subitem", {"正在热映:21", "即将上映:22"}}},
    {{"item", "推荐:1"}},
});
// Neither entry has sub-entries, so the menu keeps one row and the list first loads id 1.
const json kOneRowMenu = json::array({{{"item", "推荐:1"}}, {{"item", "展览:4"}}});

// Adds readers for the menu height and the sent requests to the shared catalogue fixture.
class GoodsListTest : public CatalogueTest {
  protected:
    // Reads the height constraint through its weak handle; the lock assumes the list is still on
    // screen.
    double menuHeight() const { return list()->menuHeightConst.lock()->constant(); }
    // Lists every "content" request in order as "id/page", writing "-" for a missing parameter, so
    // a request that lacks one still shows up in the comparison.
    std::vector<std::string> sentIds() const {
        std::vector<std::string> ids;
        for (const auto& r : server.requests("content"))
            ids.push_back(r.param("id").value_or("-") + "/" + r.param("page").value_or("-"));
        return ids;
    }
};

// The title is the text before the first colon, and the id is the text after it up to any second
// colon. With no colon there is no id, and a colon at the end gives an empty id. For "a:b:c" this
// traces to title "a" and id "b".
TEST(GoodsListMenuText, SplitsAtColons) {
    struct Case {
        const char* text;
        const char* title;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"电影:2", "电影", "2"}, {"a:b:c", "a", "b"},    {"plain", "plain", std::nullopt},
        {"a:", "a", ""},         {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GoodsListMenuView::readMenuTitle(c.text), c.title);
        EXPECT_EQ(GoodsListMenuView::readMenuId(c.text), c.id);
    }
}

TEST_F(GoodsListTest, TheMenuReportsTheFirstEntryAndSetsItsHeight) {
    struct Case {
        const char* name;
        json menu;
        std::vector<std::string> sent;  // "id/page" of the list requests
        double height;
    };
    // Two rows make the menu 62 high and one row 32. An empty sub-entry array counts as no second
    // row. An entry without an id sends no request, and neither does an empty menu.
    const Case cases[] = {
        {"first entry with a second row", kTwoRowMenu, {"21/1"}, 62},
        {"first entry without", kOneRowMenu, {"1/1"}, 32},
        {"empty sub-entries",
         json::array({{{"item", "展览:4"}, {"subitem", json::array()}}}),
         {"4/1"},
         32},
        {"two colons", json::array({{{"item", "a:b:c"}}}), {"b/1"}, 32},
        {"an entry without an id", json::array({{{"item", "plain"}}}), {}, 32},
        {"an empty menu", json::array(), {}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("content", page(1, items(1, 3)));
        launchWithMenu(c.menu);
        // Waiting for pages when none are expected would only run into the timeout, so the wait is
        // skipped for those cases.
        if (!c.sent.empty()) {
            ASSERT_TRUE(waitForPages(c.sent.size()));
        }
        settle();
        EXPECT_EQ(sentIds(), c.sent);
        EXPECT_EQ(menuHeight(), c.height);
        // The menu view's frame must follow the constraint, not only the constant.
        EXPECT_EQ(list()->menuView.lock()->frame().height(), c.height);
        // None of these menus, not even the empty one, raises an info message.
        EXPECT_TRUE(infos().empty());
    }
}

// Tapping a second-row entry loads its id. Tapping a one-row entry drops the menu to 32. Tapping
// the first entry again brings the second row back at 62 and restarts at its first sub-entry, 21.
TEST_F(GoodsListTest, ChoosingEntriesOfBothRowsRestartsTheList) {
    server.answer("content", page(1, items(1, 3)));
    launchWithMenu(kTwoRowMenu);
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(tapText("即将上映"));
    ASSERT_TRUE(waitForPages(2));
    ASSERT_TRUE(tapText("推荐"));
    ASSERT_TRUE(waitForPages(3));
    EXPECT_EQ(menuHeight(), 32);
    ASSERT_TRUE(tapText("电影"));
    ASSERT_TRUE(waitForPages(4));
    EXPECT_EQ(menuHeight(), 62);
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"21/1", "22/1", "1/1", "21/1"}));
    // A menu choice shows the loading overlay; the rows are those of the last entry.
    const auto& sent = server.requests("content");
    // The second request came from the tap on the second sub-entry, id 22.
    EXPECT_EQ(sent[1].queryItems, (StubServer::Pairs{{"id", "22"}, {"page", "1"}}))
        << "only the id and the page";
    // Every answer here is a status 1 page of three items, so no loading row is added.
    EXPECT_EQ(rowCount(), 3);
}

// A menu answer that is an object and a failed menu request each show their own info message. Both
// leave the list without an entry, so no "content" request follows.
TEST_F(GoodsListTest, AMenuThatIsNotAnArrayOrDoesNotArriveShowsItsMessage) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
    };
    const Case cases[] = {
        {"an object", StubServer::Answer::json({{"status", 0}}), "请求菜单信息错误"},
        {"a transport failure", StubServer::Answer::failure(500, "oops"), "请求列表信息错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("content_menu", c.answer);
        launch();
        // The message comes from the asynchronous menu request, so the run loop is pumped until
        // one appears.
        ASSERT_TRUE(pumpUntil([&] { return !infos().empty(); }));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(server.requestCount("content"), 0u);
        // A pull before any entry was chosen only empties the table.
        pullToRefresh(table());
        settle();
        EXPECT_EQ(server.requestCount("content"), 0u);
        // The pull does not fetch the menu again either.
        EXPECT_EQ(server.requestCount("content_menu"), 1u);
        EXPECT_EQ(rowCount(), 0);
        // Clearing the overlay history keeps this case's message out of the next case's infos().
        overlay().clearHistory();
    }
}

TEST_F(GoodsListTest, PagingRules) {
    struct Case {
        const char* name;
        json answer;
        int rows;  // rows shown after the first page, loading row included
        bool end;
        int nextPage;
    };
    // A status 2 page with at least 9 rows adds a loading row and moves thisPage to 2. The list
    // ends with thisPage left at 1 on a status 2 page of 8 rows, on any status 1 page, and when
    // data is missing or is not an array. For example, "status 2, 9 rows" shows 9 items plus the
    // loading row, 10 in all.
    const Case cases[] = {
        {"status 2, 9 rows: more", page(2, items(1, 9)), 10, false, 2},
        {"status 2, 20 rows: more", page(2, items(1, 20)), 21, false, 2},
        {"status 2, 8 rows: the end", page(2, items(1, 8)), 8, true, 1},
        {"status 1, 20 rows: the end", page(1, items(1, 20)), 20, true, 1},
        {"empty data", page(2, json::array()), 0, true, 1},
        {"no data", json{{"status", 2}, {"msg", ""}}, 0, true, 1},
        {"data an object", page(2, {{"id", 1}}), 0, true, 1},
        {"data a text", page(2, "none"), 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("content", c.answer);
        launchWithMenu(kOneRowMenu);
        ASSERT_TRUE(waitForPages(1));
        settle();
        EXPECT_EQ(rowCount(), c.rows);
        EXPECT_EQ(list()->isEnd, c.end);
        EXPECT_EQ(list()->thisPage, c.nextPage);
        // Scrolling to the end brings the loading row on screen, and its showing is what asks for
        // page 2.
        scrollToEnd();
        if (!c.end) {
            ASSERT_TRUE(pumpUntil([&] { return server.requestCount("content") == 2; }))
                << "the loading row asks for the next page when it shows";
            EXPECT_EQ(server.lastRequest("content")->param("page"), "2");
        }
        // An ended list sends nothing more, however far it is scrolled.
        EXPECT_EQ(server.requestCount("content"), c.end ? 1u : 2u);
    }
}

TEST_F(GoodsListTest, TheLoadingRowAsksForEachPageOnceAndTheListEnds) {
    // Two status 2 pages of 10 items and then a status 1 page of 4 give 11 rows, then 21, then 24
    // with no loading row. The second answer is held back 0.3 so the loading row can show several
    // times while that page is pending.
    server.answerOnce("content", StubServer::Answer::json(page(2, items(1, 10, "a"))));
    server.answerOnce("content", slow(page(2, items(11, 10, "a")), 0.3));
    server.answerOnce("content", StubServer::Answer::json(page(1, items(21, 4, "a"))));
    launchWithMenu(kOneRowMenu);
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(rowCount(), 11);
    // Clearing the history limits the final overlay check to pages asked for by the loading row.
    overlay().clearHistory();
    // The loading row comes and goes while its page is on the way.
    for (int i = 0; i < 4; ++i) {
        scrollToEnd();
        scrollBy(table(), -300);
    }
    scrollToEnd();
    ASSERT_TRUE(waitForPages(2));
    // Four showings of the loading row during one pending page send one request, not four.
    EXPECT_EQ(server.requestCount("content"), 2u);
    EXPECT_EQ(rowCount(), 21);
    scrollToEnd();
    ASSERT_TRUE(waitForPages(3));
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"1/1", "1/2", "1/3"}));
    EXPECT_EQ(rowCount(), 24);
    EXPECT_TRUE(list()->isEnd);
    // The last row is the last item of page 3, so no loading row follows it.
    EXPECT_EQ(rowNames().back(), "a 24");
    // No overlay for the pages the loading row asks for.
    for (const auto& e : overlayHistory())
        EXPECT_NE(e.kind, Kind::Status);
}

// A status -3 page shows its message, keeps the 9 rows plus the loading row, and leaves thisPage
// at 2. The next showing of the loading row therefore asks for page 2 again. That answer is a
// status 1 page of 2 items, giving 11 rows.
TEST_F(GoodsListTest, AFailedPageIsAskedForAgainWhenTheLoadingRowComesBack) {
    server.answerOnce("content", StubServer::Answer::json(page(2, items(1, 9))));
    server.answerOnce("content", StubServer::Answer::json({{"status", -3}, {"msg", "稍后再试"}}));
    server.answer("content", page(1, items(10, 2)));
    launchWithMenu(kOneRowMenu);
    ASSERT_TRUE(waitForPages(1));
    scrollToEnd();
    ASSERT_TRUE(waitForPages(2));
    EXPECT_EQ(infos(), std::vector<std::string>{"稍后再试"});
    EXPECT_EQ(rowCount(), 10);
    EXPECT_EQ(list()->thisPage, 2);
    // The loading row must leave the screen and come back before it sends a new request.
    scrollBy(table(), -300);
    scrollToEnd();
    ASSERT_TRUE(waitForPages(3));
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"1/1", "1/2", "1/2"}));
    EXPECT_EQ(rowCount(), 11);
}

TEST_F(GoodsListTest, ASlowPageOfAnEarlierListIsDropped) {
    // Page 2 of the first list is slow (the loading row shows no overlay, so the user goes on);
    // the list starts again before it arrives: by another entry, or by a pull.
    struct Case {
        const char* name;
        // Takes the fixture so each case can call its helpers to start the list again.
        std::function<void(GoodsListTest&)> restart;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"another entry",
         [](GoodsListTest& t) { ASSERT_TRUE(t.tapText("即将上映")); },
         {"21/1", "21/2", "22/1"}},
        {"a pull", [](GoodsListTest& t) { t.pullToRefresh(t.table()); }, {"21/1", "21/2", "21/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The first page has 9 rows with status 2, so a loading row appears. Page 2 is held back
        // 0.4, and the restart then gets a status 1 page of 2 "new" rows.
        server.answerOnce("content", StubServer::Answer::json(page(2, items(1, 9, "old"))));
        server.answerOnce("content", slow(page(1, items(10, 3, "late")), 0.4));
        server.answerOnce("content", StubServer::Answer::json(page(1, items(100, 2, "new"))));
        launchWithMenu(kTwoRowMenu);
        ASSERT_TRUE(waitForPages(1));
        scrollToEnd();
        // Page 2 must already be in flight before the restart, or the late page would never be
        // tested.
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount("content") == 2; }));
        c.restart(*this);
        ASSERT_TRUE(pumpUntil([&] { return rowCount() == 2; }));
        // The late page arrives and changes nothing.
        pumpUntil([] { return false; }, 0.8);
        EXPECT_EQ(rowNames(), (std::vector<std::string>{"new 100", "new 101"}));
        EXPECT_EQ(rowCount(), 2);
        EXPECT_TRUE(list()->isEnd);
        // A pull asks for the current entry, 21, again at page 1, while another entry asks for 22.
        EXPECT_EQ(sentIds(), c.sent);
    }
}

TEST_F(GoodsListTest, AMenuChoiceEmptiesTheTableAtOnce) {
    server.answerOnce("content", StubServer::Answer::json(page(2, items(1, 9))));
    // The second page is held back 0.3 so the row count can be read between the tap and its
    // answer.
    server.answerOnce("content", slow(page(1, items(50, 1)), 0.3));
    launchWithMenu(kOneRowMenu);
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(rowCount(), 10);
    ASSERT_TRUE(tapText("展览"));
    EXPECT_EQ(rowCount(), 0) << "the table forgets the old rows before the new page comes";
    ASSERT_TRUE(waitForPages(2));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(GoodsListTest, AMenuChoiceMadeWhileScrolledShowsTheNewListFromItsTop) {
    server.answerOnce("content", StubServer::Answer::json(page(1, items(1, 40))));
    server.answerOnce("content", StubServer::Answer::json(page(1, items(100, 10))));
    launchWithMenu(kOneRowMenu);
    ASSERT_TRUE(waitForPages(1));
    auto t = table();
    // Scrolling three table heights into 40 rows leaves the top well off screen.
    scrollBy(t, 3 * t->frame().height());
    ASSERT_GT(t->contentOffset().y, 0);

    ASSERT_TRUE(tapText("展览"));
    ASSERT_TRUE(waitForPages(2));
    ASSERT_EQ(rowCount(), 10);
    // The new list must start at the top rather than keep the old offset over its 10 rows.
    EXPECT_EQ(t->contentOffset().y, t->minimumContentOffset().y);
    auto shown = t->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty()) << "the table shows none of its rows";
    EXPECT_EQ(shown.front().row, 0);
}

TEST_F(GoodsListTest, PullToRefreshStartsAgainAtPageOneWithoutTheMenu) {
    server.answerOnce("content", StubServer::Answer::json(page(2, items(1, 9))));
    server.answerOnce("content", StubServer::Answer::json(page(1, items(10, 3))));
    // Every pull answer is held back 0.2, so the empty table can be seen before the fresh rows
    // arrive.
    server.answer("content", slow(page(1, items(1, 5, "fresh")), 0.2));
    launchWithMenu(kOneRowMenu);
    ASSERT_TRUE(waitForPages(1));
    scrollToEnd();
    ASSERT_TRUE(waitForPages(2));
    // Page 1 gave 9 rows plus a loading row, and page 2 added three more with status 1, so there
    // are 12 rows and no loading row.
    ASSERT_EQ(rowCount(), 12);
    overlay().clearHistory();

    pullToRefresh(table());
    EXPECT_EQ(rowCount(), 0);
    ASSERT_TRUE(waitForPages(3));
    // The pull starts over at page 1 of the same id, 1.
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"1/1", "1/2", "1/1"}));
    // Only the launch fetched the menu.
    EXPECT_EQ(server.requestCount("content_menu"), 1u);
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(rowNames().front(), "fresh 1");
    for (const auto& e : overlayHistory())
        EXPECT_NE(e.kind, Kind::Status) << "a pull shows no loading overlay";
}

// assignData reads the price in cents and fits the description label to its text. assignFavData
// reads the price in yuan and leaves the description height as it was. A price that is a text, or
// far beyond any amount, shows nothing under assignData and zero under assignFavData.
TEST_F(GoodsListTest, CellsMeasureTheirDescriptionAndPrice) {
    const std::string longDesc =
        "一艘迷航的货运飞船在星河边缘收到一段来自故乡的讯号，船员们必须在燃料耗尽之前做出抉择。"
        "一艘迷航的货运飞船在星河边缘收到一段来自故乡的讯号。";
    struct Case {
        const char* name;
        json record;
        bool favourite;
        const char* price;
    };
    // For example, 1250 cents give "￥12.5" and 4500 give "￥45", while 12 as a favourite price
    // gives "￥12".
    const Case cases[] = {
        {"cents", {{"name", "n"}, {"desc", longDesc}, {"price", 1250}}, false, "￥12.5"},
        {"whole yuan in cents", {{"desc", "短"}, {"price", 4500}}, false, "￥45"},
        {"price a text", {{"desc", ""}, {"price", "1250"}}, false, ""},
        {"no price", {{"desc", longDesc}}, false, ""},
        {"favourite in yuan", {{"desc", longDesc}, {"price", 12}}, true, "￥12"},
        {"favourite without a price", {{"desc", longDesc}}, true, "￥0"},
        // Beyond any amount: as a missing price, never a wrapped one.
        {"huge", {{"desc", ""}, {"price", 1e300}}, false, ""},
        {"huge favourite", {{"desc", longDesc}, {"price", 1e300}}, true, "￥0"},
        {"huge favourite text", {{"desc", longDesc}, {"price", "99999999999999999"}}, true, "￥0"},
    };
    const gfx::Font font = gfx::Font::systemFont(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = GoodsContentCell::create();
        // Taken before any data is set, so the favourite cases can check that the height was left
        // alone.
        const double before = cell->uiDescHeight.lock()->constant();
        c.favourite ? cell->assignFavData(c.record) : cell->assignData(c.record);
        EXPECT_EQ(cell->uiPrice.lock()->text(), c.price);
        EXPECT_DOUBLE_EQ(cell->uiPriceWidth.lock()->constant(),
                         gfx::TextMeasure::boundingRect(c.price, font, {2000, 2000}).width() + 5);
        auto desc = cell->uiDesc.lock();
        // A record without "desc" shows an empty description.
        EXPECT_EQ(desc->text(), c.record.value("desc", ""));
        // The expected description height is the wrapped text's height at the label's width plus
        // 5.
        const double expected = c.favourite ? before
                                            : gfx::TextMeasure::boundingRect(
                                                  desc->text(), font, {desc->frame().width(), 2000})
                                                      .height() +
                                                  5;
        EXPECT_DOUBLE_EQ(cell->uiDescHeight.lock()->constant(), expected);
    }
    // A text price is no price at all: the width is the margin alone.
    auto cell = GoodsContentCell::create();
    cell->assignData({{"price", "12"}});
    EXPECT_DOUBLE_EQ(cell->uiPriceWidth.lock()->constant(), 5);
    // Two lines of description are higher than one.
    auto one = GoodsContentCell::create();
    one->assignData({{"desc", "短"}});
    auto two = GoodsContentCell::create();
    two->assignData({{"desc", longDesc}});
    EXPECT_GT(two->uiDescHeight.lock()->constant(), one->uiDescHeight.lock()->constant());
}

// The first page has 9 items with status 2, so the table has a loading row at index 9.
TEST_F(GoodsListTest, ATapMakesTheItemCurrentAndOpensTheDetail) {
    server.answer("content", page(2, items(1, 9)));
    launchWithMenu(kOneRowMenu);
    // The detail scene is replaced by a plain controller so the transition has something to show.
    ui::Application::shared().storyboard()->registerScene(
        "GoodsDetailVC", [] { return ui::ViewController::create(); });
    ASSERT_TRUE(waitForPages(1));
    settle();

    // The loading row opens nothing.
    getComObj()->curContent = nullptr;
    // curContent was cleared just before, so the check below would see it if the loading row set
    // it.
    ASSERT_TRUE(selectRow(table(), 9));
    finishTransitions();
    EXPECT_TRUE(getComObj()->curContent.is_null());
    EXPECT_TRUE(list()) << "still on the list";

    ASSERT_TRUE(selectRow(table(), 2));
    finishTransitions();
    // Row 2 is the third item of the first page.
    EXPECT_EQ(getComObj()->curContent, items(1, 9)[2]);
    // The list controller is gone once the detail is shown.
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(visibleController()->className(), "ViewController");
}

}  // namespace

namespace {

// cellFromXib builds a fresh cell from the registered nib on each call and returns null once the
// nib registry has been reset.
TEST_F(CatalogueTest, TheMenuCellComesFromItsNib) {
    launch();
    auto cell = GoodsMenuItemCell::cellFromXib();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "GoodsMenuItemCell");
    EXPECT_TRUE(cell->uiLabel.lock());
    EXPECT_NE(GoodsMenuItemCell::cellFromXib(), cell) << "a fresh copy each time";
    ui::NibRegistry::resetShared();
    EXPECT_EQ(GoodsMenuItemCell::cellFromXib(), nullptr) << "none without the nib";
}

}  // namespace
