/*
 * Tests the order list screens against the stub server. MyOrderVC loads the whole list once and
 * filters it on the device by menu title, and WaitPayVC shows only unpaid orders. Selecting a row
 * requests order_info and then opens either the confirmation or the paid-order screen. The fixture
 * answers order_list with six rows that cover the statuses and both forms of type, and answers
 * order_info with an unpaid record. The last test fills the paid-order screen directly from the
 * common object's record and list row.
 */
#include <gtest/gtest.h>

#include "order/MyOrderCell.h"
#include "order/MyOrderVC.h"
#include "order/OrderPayVC.h"
#include "order/OrderPayedVC.h"
#include "order/OrderTextCell.h"
#include "order/WaitPayVC.h"
#include "platform/ui/Label.h"
#include "tests/order/OrderFixture.h"

namespace {

using nlohmann::json;

// Builds one list row; prices are in cents, so 1234 shows as ￥12.34 and 2468 as ￥24.68.
json orderRow(const char* id, const char* status, json type = 0) {
    return {{"id", id},
            {"type", type},
            {"status", status},
            {"code", std::string("DV") + id},
            {"title", std::string("订单") + id},
            {"count", 2},
            {"unit_price", 1234},
            {"total_price", 2468}};
}

// Rows 1 and 6 both await payment, and row 6 carries its type as text, so filters and requests are
// exercised with both forms.
json orderList() {
    return json::array({orderRow("1", "待付款"), orderRow("2", "待发货", 1),
                        orderRow("3", "待收获", 1), orderRow("4", "已完成"),
                        orderRow("5", "已关闭"), orderRow("6", "待付款", "1")});
}

class OrderListTest : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        server.answer("order_list", json{{"status", 0}, {"data", orderList()}});
        server.answer("order_info",
                      json{{"status", 0}, {"data", {{"id", "X"}, {"paytype", "未支付"}}}});
    }
    std::shared_ptr<MyOrderVC> openOrders() {
        auto orders = open<MyOrderVC>("MyOrderVC");
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitForAnswer("order_list"));
        return orders;
    }
    static std::vector<std::string> shownIds(const json& rows) {
        std::vector<std::string> ids;
        for (const auto& r : rows)
            ids.push_back(r["id"]);
        return ids;
    }
    bool chooseTitle(MyOrderVC& orders, int index) {
        auto menu = orders.uiMenuView.lock();
        // Returns false instead of indexing past the menu's buttons, so a bad index fails the
        // caller's ASSERT.
        return menu && index < static_cast<int>(menu->btnAry.size()) && tap(menu->btnAry[index]);
    }
};

TEST_F(OrderListTest, TheMenuFiltersTheListOnTheDevice) {
    struct Case {
        int title;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {1, {"1", "6"}}, {2, {"2"}}, {3, {"3"}}, {4, {"4"}}, {0, {"1", "2", "3", "4", "5", "6"}},
    };
    auto orders = openOrders();
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->actMenu, "全部");
    EXPECT_EQ(shownIds(orders->dataAry), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // The user key set in the fixture is the only parameter sent.
    EXPECT_EQ(params(*server.lastRequest("order_list")), (StubPairs{{"key", "K1"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(chooseTitle(*orders, c.title));
        EXPECT_EQ(shownIds(orders->dataAry), c.ids);
        EXPECT_EQ(orders->tableView.lock()->numberOfRowsInSection(0),
                  static_cast<int>(c.ids.size()));
    }
    EXPECT_EQ(server.requestCount("order_list"), 1u) << "no request per title";
}

TEST_F(OrderListTest, AnotherTitleShowsItsListFromTheTop) {
    json many = json::array();
    for (int i = 0; i < 40; ++i)
        many.push_back(orderRow(std::to_string(i).c_str(), i % 2 ? "已完成" : "待付款"));
    server.answer("order_list", json{{"status", 0}, {"data", many}});
    auto orders = openOrders();
    ASSERT_TRUE(orders);
    auto table = orders->tableView.lock();
    // Scrolling three screens down ensures that the later check shows the offset was reset, not
    // just never moved.
    scrollBy(table, 3 * table->frame().height());
    ASSERT_GT(table->contentOffset().y, table->minimumContentOffset().y);

    ASSERT_TRUE(chooseTitle(*orders, 1));
    ASSERT_EQ(table->numberOfRowsInSection(0), 20);
    EXPECT_EQ(table->contentOffset().y, table->minimumContentOffset().y);
    auto shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().row, 0);
}

TEST_F(OrderListTest, ARowShowsItsNumbersAndNothingForWhatIsAbsent) {
    server.answer("order_list",
                  json{{"status", 0},
                       {"data", {orderRow("1", "待付款"), {{"id", "9"}, {"status", "待付款"}}}}});
    auto orders = openOrders();
    auto table = orders->tableView.lock();
    auto first = std::dynamic_pointer_cast<MyOrderCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->uiOrderNO.lock()->text(), "订单号：DV1");
    EXPECT_EQ(first->uiStatus.lock()->text(), "待付款");
    EXPECT_EQ(first->uiNumber.lock()->text(), "数量：2");
    EXPECT_EQ(first->uiUnitPrice.lock()->text(), "单价：￥12.34");
    EXPECT_EQ(first->uiSumPrice.lock()->text(), "总计：￥24.68");
    auto bare = std::dynamic_pointer_cast<MyOrderCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(bare);
    for (auto label :
         {bare->uiOrderNO, bare->uiTitle, bare->uiNumber, bare->uiUnitPrice, bare->uiSumPrice})
        EXPECT_EQ(label.lock()->text(), "");
    EXPECT_FALSE(hasText("(null)"));

    // A row without "type" asks without one.
    ASSERT_TRUE(selectRow(table, 1));
    ASSERT_TRUE(waitForAnswer("order_info"));
    // The request carries the key and the id only, with no type entry.
    EXPECT_EQ(params(server.requests("order_info").front()),
              (StubPairs{{"key", "K1"}, {"id", "9"}}));
}

// An amount beyond any order shows as an absent one, on the list as on the confirmation.
TEST_F(OrderListTest, AHugeAmountShowsAsAnAbsentOne) {
    auto huge = orderRow("1", "待付款");
    huge["unit_price"] = 1e300;
    huge["total_price"] = "99999999999999999999";
    server.answer("order_list", json{{"status", 0}, {"data", {huge}}});
    server.answer(
        "order_info",
        json{{"status", 0}, {"data", {{"id", "1"}, {"paytype", "未支付"}, {"price", 1e300}}}});
    auto orders = openOrders();
    auto table = orders->tableView.lock();
    auto row = std::dynamic_pointer_cast<MyOrderCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Both the numeric and the text out-of-range amounts leave the price labels empty.
    EXPECT_EQ(row->uiUnitPrice.lock()->text(), "");
    EXPECT_EQ(row->uiSumPrice.lock()->text(), "");

    ASSERT_TRUE(selectRow(table, 0));
    ASSERT_TRUE(waitForAnswer("order_info"));
    auto pay = visible<OrderPayVC>();
    ASSERT_TRUE(pay);
    EXPECT_FALSE(hasText("92233720368547758")) << "neither clamped nor wrapped";
}

TEST_F(OrderListTest, ARowOpensTheConfirmationOrThePaidOrderByItsStatus) {
    struct Case {
        int row;
        const char* type;
        const char* screen;
    };
    // The type sent follows the row, with the text "1" sent the same as the number 1; only row
    // index 3 opens OrderPayedVC.
    const Case cases[] = {
        {0, "0", "OrderPayVC"},   {1, "1", "OrderPayVC"}, {2, "1", "OrderPayVC"},
        {3, "0", "OrderPayedVC"}, {4, "0", "OrderPayVC"}, {5, "1", "OrderPayVC"},
    };
    auto orders = openOrders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Counts the calls made so far, so each case waits for its own request.
        const auto calls = server.requestCount("order_info");
        ASSERT_TRUE(selectRow(orders->tableView.lock(), c.row));
        ASSERT_TRUE(waitForAnswer("order_info", calls + 1));
        // Waits until a pushed screen has replaced the list, giving up after the limit.
        pumpUntil([&] { return visibleController() != orders; }, 2);
        finishTransitions();
        const auto sent = params(server.requests("order_info")[calls]);
        // By position, the second parameter is the row's id and the third is its type.
        EXPECT_EQ(sent[1].second, orderList()[c.row]["id"]);
        EXPECT_EQ(sent[2], (std::pair<std::string, std::string>{"type", c.type}));
        EXPECT_EQ(visibleController()->className(), c.screen);
        // The selected list row is stored whole as the order's meta info.
        EXPECT_EQ(getComObj()->curOrderMetaInfo, orderList()[c.row]);
        if (auto pay = visible<OrderPayVC>()) {
            EXPECT_FALSE(pay->cancelOrderOnExit) << "leaving an order of the list cancels nothing";
        }
        // Popping without animation returns to the same list object for the next case.
        mainNav()->popToViewController(orders, false);
        finishTransitions();
    }
    EXPECT_EQ(server.requestCount("order_list"), 1u) << "coming back shows the list as it was";
}

TEST_F(OrderListTest, AnAnswerWithoutAListLeavesItEmptyAndTheNextTitleAsksAgain) {
    struct Case {
        const char* name;
        json answer;
        std::size_t requestsAfterTitle;
    };
    // An answer without a list leaves nothing loaded, so the next title requests again; an empty
    // list counts as loaded and is filtered locally.
    const Case cases[] = {
        {"no data", {{"status", 0}}, 2},
        {"data not a list", {{"status", 0}, {"data", "none"}}, 2},
        {"failure", {{"status", -3}, {"msg", "稍后再试"}}, 2},
        {"empty list", {{"status", 0}, {"data", json::array()}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the request log lets each case count from zero.
        server.clearRequests();
        server.answer("order_list", c.answer);
        auto orders = openOrders();
        EXPECT_TRUE(orders->dataAry.empty());
        ASSERT_TRUE(chooseTitle(*orders, 1));
        // The result is ignored because in the empty-list case no second request ever comes.
        waitForAnswer("order_list", c.requestsAfterTitle);
        EXPECT_EQ(server.requestCount("order_list"), c.requestsAfterTitle);
        EXPECT_TRUE(orders->dataAry.empty());
        goBack();
        finishTransitions();
    }
}

TEST_F(OrderListTest, WaitPayListsOnlyOrdersAwaitingPaymentAndReopensThem) {
    auto waiting = open<WaitPayVC>("WaitPayVC");
    ASSERT_TRUE(waitForAnswer("order_list"));
    // Only the two unpaid rows of the shared list are shown.
    EXPECT_EQ(shownIds(waiting->dataAry), (std::vector<std::string>{"1", "6"}));
    ASSERT_TRUE(selectRow(waiting->tableView(), 1));
    ASSERT_TRUE(waitForAnswer("order_info"));
    pumpUntil([&] { return visible<OrderPayVC>() != nullptr; }, 2);
    finishTransitions();
    auto pay = visible<OrderPayVC>();
    ASSERT_TRUE(pay);
    // An unpaid order reopened from this list is not cancelled on leaving.
    EXPECT_FALSE(pay->cancelOrderOnExit);
    goBack();
    finishTransitions();
    EXPECT_EQ(visible<WaitPayVC>(), waiting);
    // Going back does not reload the list.
    EXPECT_EQ(server.requestCount("order_list"), 1u);
}

TEST_F(OrderListTest, ThePaidOrderShowsThreeSectionsFromTheRecordAndTheRow) {
    getComObj()->curOrderInfo = {{"id", "M3"},
                                 {"seat", {"8排10座"}},
                                 {"title", "流浪地球"},
                                 {"paytype", "微信支付"},
                                 {"paytime", "2026-12-13 20:00:00"},
                                 {"price", 12.5},
                                 {"payprice", "0.53"}};
    // The list row supplies the order code, and the record supplies the other values.
    getComObj()->curOrderMetaInfo = orderRow("3", "已完成");
    auto paid = open<OrderPayedVC>("OrderPayedVC");
    ASSERT_TRUE(paid);
    // The seat key makes this a movie order, type 0.
    EXPECT_EQ(paid->orderType, 0);
    auto table = paid->tableView();
    // Scrolls the row into view before reading it, because a row off screen may have no cell.
    auto value = [&](int section, int row) {
        table->scrollToRowAtIndexPath({section, row}, ui::TableView::ScrollPosition::None, false);
        auto c =
            std::dynamic_pointer_cast<OrderTextCell>(table->cellForRowAtIndexPath({section, row}));
        return c ? c->uiTitle.lock()->text() + "=" + c->uiValue.lock()->text() : std::string("?");
    };
    EXPECT_EQ(rowClasses(*table, 0), std::vector<std::string>{"OrderHeadCell"});
    EXPECT_EQ(value(1, 1), "订单号=DV3");
    EXPECT_EQ(value(1, 2), "支付方式=微信支付");
    EXPECT_EQ(value(1, 3), "付款时间=2026-12-13 20:00:00");
    // 12.5 yuan shows as ￥12.5, and the text "0.53" shows as ￥0.53.
    EXPECT_EQ(value(2, 1), "商品金额=￥12.5");
    // Coupon and freight amounts that are absent from the record show as zero.
    EXPECT_EQ(value(2, 2), "优惠券/礼品券=-￥0");
    EXPECT_EQ(value(2, 3), "运费=￥0");
    EXPECT_EQ(value(2, 4), "订单金额=￥0.53");
    EXPECT_FALSE(selectRow(table, 1, 1)) << "rows do nothing";
    EXPECT_EQ(server.requestCount("order_info"), 0u);
}

}  // namespace
