/*
 * Checks the favourites list screen reached from the main tab: its request, the rows it draws,
 * opening a row, and how empty or failed answers look. FavouriteTest stores the key "K1" before
 * every test, openList opens the screen and waits for its fetch, and rowTexts reads back what the
 * visible table cells show. Each test first scripts the stub server's answer to "myfav" and only
 * then opens the list, since openList returns after that fetch has been answered.
 */
#include <gtest/gtest.h>

#include "account/MyFavouriteVC.h"
#include "catalogue/GoodsContentCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;
using json = nlohmann::json;

class FavouriteTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Every test runs with this stored key, and the first test checks that the request carries
        // it as its only query item.
        getComObj()->setUserKey("K1");
    }
    std::shared_ptr<MyFavouriteVC> openList() {
        // The count is read before the transition, so waiting for asked + 1 waits for this
        // opening's own fetch; with two earlier fetches it waits for the third.
        const auto asked = server.requestCount("myfav");
        mainTab()->performSegueWithIdentifier("myfavourite", nullptr);
        finishTransitions();
        waitForAnswer("myfav", asked + 1);
        return visible<MyFavouriteVC>();
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> rows;
        auto list = visible<MyFavouriteVC>();
        // A missing screen or table yields an empty vector, so a failed opening shows up as a row
        // mismatch.
        auto table = list ? list->tableView() : nullptr;
        for (auto& path :
             table ? table->indexPathsForVisibleRows() : std::vector<ui::IndexPath>{}) {
            auto cell =
                std::dynamic_pointer_cast<GoodsContentCell>(table->cellForRowAtIndexPath(path));
            // Each row reads as title, a space and the price; a cell of another type becomes "?"
            // so it still counts as a row and fails the comparison.
            rows.push_back(cell ? cell->uiTitle.lock()->text() + " " + cell->uiPrice.lock()->text()
                                : "?");
        }
        return rows;
    }
};

TEST_F(FavouriteTest, ListsTheFavouritesWithWholeYuanPricesAndOpensOne) {
    // The two records mix numbers and numeric strings for id, type and price; both forms are
    // expected to show as whole-yuan prices, 45 as ￥45 and "120" as ￥120.
    const json items = json::array({{{"id", 3},
                                     {"type", 1},
                                     {"name", "功夫熊猫"},
                                     {"desc", "d"},
                                     {"showinfo", "s"},
                                     {"price", 45},
                                     {"img", ""}},
                                    {{"id", "8"},
                                     {"type", "2"},
                                     {"name", "茶馆"},
                                     {"desc", "d"},
                                     {"showinfo", "s"},
                                     {"price", "120"},
                                     {"img", ""}}});
    server.answer("myfav", {{"status", 0}, {"data", items}});
    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(server.lastRequest("myfav")->queryItems, (StubServer::Pairs{{"key", "K1"}}));
    EXPECT_FALSE(list->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"功夫熊猫 ￥45", "茶馆 ￥120"}));

    // Row 1 is the second record; the shared object's curContent must then hold that record
    // exactly as the server sent it.
    ASSERT_TRUE(selectRow(list->tableView(), 1));
    finishTransitions();
    EXPECT_EQ(getComObj()->curContent, items[1]);
    EXPECT_NE(visible<MyFavouriteVC>(), list) << "the detail opens";
    // Fetched once: coming back does not fetch again.
    goBack();
    settle();
    EXPECT_EQ(server.requestCount("myfav"), 1u);
}

TEST_F(FavouriteTest, NoFavouritesOrAFailureShowAnEmptyList) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
    };
    const Case cases[] = {
        {"empty", StubServer::Answer::json({{"status", 0}, {"data", json::array()}})},
        {"no data", StubServer::Answer::json({{"status", 0}})},
        {"failure", StubServer::Answer::json({{"status", -2}, {"msg", "请重新登录"}})},
        {"transport", StubServer::Answer::failure()},
    };
    // Each case opens a fresh list and goes back, so openList waits for one more fetch per case
    // (1, 2, 3, 4) and no case sees an earlier case's rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("myfav", c.answer);
        auto list = openList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(rowTexts().empty());
        // Checks the data source as well as the visible cells, so zero rows are reported and not
        // merely hidden.
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        goBack();
    }
}

}  // namespace
