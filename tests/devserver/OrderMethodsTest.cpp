/*
 * Covers the order methods on BooksTest's sample orders: reading and listing orders, coupons,
 * payment, cancelling and ticket codes. The fixture's clock, now, can be moved forward to expire
 * unpaid orders. SetUp registers a release listener so that tests can see which orders the order
 * book released. A payment is prepared with paywx, paywx_play or payzfb_play and completes only
 * when providerNotice reports the prepay id or order string back. Until then the order stays
 * unpaid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devserver/BooksFixture.h"

namespace {

// The stand-in server with its sample orders, on a clock the test moves.
class OrderMethodsTest : public BooksTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first, so the server and its order book exist before the listener is
        // attached.
        BooksTest::SetUp();
        server->state().orders().addReleaseListener(
            [this](const devserver::Order& order) { released.push_back(order.id); });
    }

    // type "0" reads a movie order; performance orders pass "1".
    json info(const std::string& id, const std::string& type = "0") {
        return get("order_info", {{"key", key}, {"id", id}, {"type", type}});
    }
    // Returns the ids of the coupons the order offers at checkout, in their listed order.
    static std::vector<std::string> couponIds(const json& record) {
        std::vector<std::string> ids;
        for (const auto& t : record["ticket"])
            ids.push_back(t["id"]);
        return ids;
    }

    // Ids are appended in release order by the listener and never cleared within a test.
    std::vector<std::string> released;
};

TEST_F(OrderMethodsTest, AnUnpaidSampleOrderReadsAsTheCheckoutExpects) {
    auto movie = info("M90001");
    ASSERT_EQ(movie["status"], 0) << movie.dump();
    const auto& m = movie["data"];
    EXPECT_EQ(m["id"], "M90001");
    EXPECT_EQ(m["seat"], json({"5排6座", "5排7座"}));
    EXPECT_EQ(m["paytype"], "未支付");
    // Over 800 remain here, and moving the clock 901 later in another test ends the window.
    EXPECT_GT(m["timeout"].get<int>(), 800);
    EXPECT_DOUBLE_EQ(m["price"].get<double>(), 79.8);
    // price is a number, while payprice is text with two decimals.
    EXPECT_EQ(m["payprice"], "79.80");
    EXPECT_DOUBLE_EQ(m["saveMoney"].get<double>(), 0);
    // Movie orders also offer the voucher X1001 after the three discount coupons.
    EXPECT_EQ(couponIds(m), (std::vector<std::string>{"C1001", "C1002", "C1003", "X1001"}));
    EXPECT_EQ(
        m["ticket"][0],
        json({{"type", 0}, {"id", "C1001"}, {"name", "满50减10元"}, {"expire", "2027-03-31"}}));
    EXPECT_TRUE(m["img"].get<std::string>().starts_with("http://"));

    const auto play = info("P90002", "1")["data"];
    EXPECT_FALSE(play.contains("seat"));
    EXPECT_EQ(play["ticketPlaces"].size(), 1u);
    EXPECT_EQ(play["username"], "王小多");
    EXPECT_DOUBLE_EQ(play["shipprice"].get<double>(), 10);
    // Performance payprice includes the delivery charge: 760 for tickets plus 10 gives 770.00.
    EXPECT_EQ(play["payprice"], "770.00");
    EXPECT_EQ(couponIds(play), (std::vector<std::string>{"C1001", "C1002", "C1003"}))
        << "the movie voucher is offered on movie orders only";
}

// Samples hang together: a finished express order with a delivery fee, and performance orders
// at a venue of the venue list, with its address and telephone.
TEST_F(OrderMethodsTest, PaidPerformanceSamplesNameTheirVenueAndCharges) {
    EXPECT_EQ(row("P90004")["status"], "待发货");
    EXPECT_EQ(row("P90008")["status"], "已完成");
    const auto express = info("P90008", "1")["data"];
    EXPECT_DOUBLE_EQ(express["shipprice"].get<double>(), 15);
    EXPECT_EQ(express["payprice"], "975.00");

    const auto ticket = get("code_detail", {{"key", key}, {"id", "P90006"}})["data"];
    EXPECT_EQ(ticket["place"], "人民大道大剧场");
    for (const auto& field : {"addr", "tel"}) {
        SCOPED_TRACE(field);
        const std::string text = ticket.value(field, "");
        const auto venue = server->state().venues().find("4");
        ASSERT_TRUE(venue);
        // The address and telephone of the ticket must match venue 4 in the server's venue table.
        EXPECT_EQ(text, field == std::string("addr") ? venue->address : venue->tel);
    }
}

TEST_F(OrderMethodsTest, OrdersAreTheirOwnersOnly) {
    // Another user's order reads as not existing, the same as an unknown id.
    expectFailure(get("order_info", {{"key", otherKey}, {"id", "M90001"}, {"type", "0"}}),
                  "订单不存在");
    EXPECT_EQ(get("order_info", {{"id", "M90001"}})["status"], -2);
    expectFailure(info("NOPE"), "订单不存在");
}

TEST_F(OrderMethodsTest, TheListHoldsEveryStatusAndTimeClosesUnpaidOrders) {
    auto list = get("order_list", {{"key", key}});
    ASSERT_EQ(list["status"], 0);
    std::vector<std::string> statuses;
    for (const auto& r : list["data"])
        statuses.push_back(r["status"]);
    for (const char* s : {"待付款", "待发货", "待收获", "已完成", "已关闭"})
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), s), statuses.end()) << s;
    auto r = row("M90001");
    // The list gives prices in cents: 3990 times 2 is 7980, which order_info shows as 79.8.
    EXPECT_EQ(r["unit_price"], 3990);
    EXPECT_EQ(r["total_price"], 7980);
    EXPECT_EQ(r["count"], 2);
    EXPECT_EQ(r["type"], 0);

    EXPECT_EQ(info("M90007")["data"]["timeout"], 0) << "the expired sample";
    // Moving 901 past the deadline gives timeout 0 and offers no coupons. The order is then
    // closed, the listener receives its id, and payment is refused.
    now += 901;
    EXPECT_EQ(info("M90001")["data"]["timeout"], 0);
    EXPECT_TRUE(info("M90001")["data"]["ticket"].empty()) << "nothing to apply any more";
    EXPECT_EQ(row("M90001")["status"], "已关闭");
    EXPECT_NE(std::find(released.begin(), released.end(), "M90001"), released.end());
    expectFailure(get("paywx", {{"key", key}, {"id", "M90001"}, {"tel", "1"}}),
                  "订单已超时，请重新下单");
}

TEST_F(OrderMethodsTest, ACouponLowersTheAmountOnceAndUnusableOnesAreRefused) {
    struct Case {
        const char* ticket;
        const char* msg;
    };
    // The ticket parameter is a kind prefix, 0 or 1, an underscore and the coupon id. C1003 fails
    // on the order amount; another user's coupon, a wrong prefix and an unknown id all read as
    // unusable.
    const Case refused[] = {
        {"0_C1003", "订单金额未达到该优惠券的使用条件"},
        {"0_C2001", "优惠券不可用"},  // another user's
        {"1_C1001", "优惠券不可用"},  // wrong type half
        {"0_NONE", "优惠券不可用"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.ticket);
        expectFailure(
            get("update_prepay_movie", {{"key", key}, {"id", "M90001"}, {"ticket", c.ticket}}),
            c.msg);
    }
    // A performance method applied to a movie order is refused as the wrong order type.
    expectFailure(
        get("update_prepay_play", {{"key", key}, {"id", "M90001"}, {"ticket", "0_C1001"}}),
        "订单类型不符");

    auto applied =
        get("update_prepay_movie", {{"key", key}, {"id", "M90001"}, {"ticket", "0_C1001"}});
    EXPECT_EQ(applied["status"], 0) << applied.dump();
    auto m = info("M90001")["data"];
    // C1001 takes off 10, so 79.80 becomes 69.80; after that, a second coupon on the same order is
    // refused.
    EXPECT_DOUBLE_EQ(m["saveMoney"].get<double>(), 10);
    EXPECT_EQ(m["payprice"], "69.80");
    expectFailure(
        get("update_prepay_movie", {{"key", key}, {"id", "M90001"}, {"ticket", "0_C1002"}}),
        "该订单已使用优惠券");

    // A voucher is for one kind of order, and pays for one ticket of it.
    expectFailure(
        get("update_prepay_play", {{"key", key}, {"id", "P90002"}, {"ticket", "1_X1001"}}),
        "该优惠券不适用于此类订单");
    // The refused voucher leaves the amount at 770.00.
    EXPECT_EQ(info("P90002", "1")["data"]["payprice"], "770.00");
    // Redeeming DVSHOW1 adds the voucher X3001, which pays one ticket: 770 less 380 leaves 390.00.
    ASSERT_EQ(get("add_ticket", {{"key", key}, {"id", "DVSHOW1"}})["status"], 0);
    ASSERT_EQ(get("update_prepay_play",
                  {{"key", key}, {"id", "P90002"}, {"ticket", "1_X3001"}})["status"],
              0);
    EXPECT_EQ(info("P90002", "1")["data"]["payprice"], "390.00");
}

TEST_F(OrderMethodsTest, PayingThroughWeChatOrAlipayEndsWithTheProvidersNotice) {
    // A coupon is applied before paying, so that its disappearance from the user's other orders
    // can be checked afterwards.
    ASSERT_EQ(get("update_prepay_movie",
                  {{"key", key}, {"id", "M90001"}, {"ticket", "0_C1002"}})["status"],
              0);
    auto prepared = get("paywx", {{"key", key}, {"id", "M90001"}, {"tel", "13800001227"}});
    ASSERT_EQ(prepared["status"], 0) << prepared.dump();
    const std::string prepayId = prepared["data"];
    EXPECT_EQ(prepayId.size(), 34u);
    // An unknown prepay id is refused and the order stays unpaid.
    expectFailure(providerNotice("prepayid", "wx-guess"), "支付单不存在");
    EXPECT_EQ(info("M90001")["data"]["paytype"], "未支付");

    // Only the notice carrying the real prepay id marks the order paid, sets its paytime and
    // completes it.
    ASSERT_EQ(providerNotice("prepayid", prepayId)["status"], 0);
    auto paid = info("M90001")["data"];
    EXPECT_EQ(paid["paytype"], "微信支付");
    EXPECT_EQ(paid["timeout"], 0);
    EXPECT_FALSE(paid["paytime"].get<std::string>().empty());
    EXPECT_EQ(row("M90001")["status"], "已完成");
    // Coupons belong to the user, so C1002, once used on the movie order, is no longer offered on
    // P90002.
    EXPECT_EQ(couponIds(info("P90002", "1")["data"]), (std::vector<std::string>{"C1001", "C1003"}))
        << "the coupon used is gone";
    expectFailure(get("paywx", {{"key", key}, {"id", "M90001"}, {"tel", "1"}}), "订单已支付");

    // A pickup performance order by Alipay.
    expectFailure(get("payzfb_play",
                      {{"key", key}, {"id", "P90002"}, {"sendmode", "1"}, {"tel", "13800001227"}}),
                  "请输入姓名");
    expectFailure(get("payzfb_play", {{"key", key}, {"id", "P90002"}}), "请选择配送方式");
    expectFailure(get("paywx_play",
                      {{"key", key}, {"id", "P90002"}, {"sendmode", "0"}, {"addr", "not-mine"}}),
                  "请选择地址");
    const json addresses = get("addr_list", {{"key", key}});
    ASSERT_FALSE(addresses["data"].empty());
    // dump() writes the address id as JSON text. An order can be prepared again with another mode
    // before any notice arrives.
    EXPECT_EQ(get("paywx_play", {{"key", key},
                                 {"id", "P90002"},
                                 {"sendmode", "0"},
                                 {"addr", addresses["data"][0]["id"].dump()}})["status"],
              0);
    auto order = get("payzfb_play", {{"key", key},
                                     {"id", "P90002"},
                                     {"sendmode", "1"},
                                     {"name", "王小多"},
                                     {"tel", "13800001227"}});
    ASSERT_EQ(order["status"], 0) << order.dump();
    const std::string orderString = order["data"];
    // The order string carries quoted key="value" fields; the later pickup choice sets total_fee
    // to 760.00, which is 770 less the delivery charge.
    EXPECT_NE(orderString.find("out_trade_no=\"P90002\""), std::string::npos) << orderString;
    EXPECT_NE(orderString.find("total_fee=\"760.00\""), std::string::npos)
        << "no delivery charge for pickup: " << orderString;
    // The order string is handed back as it came, which completes the Alipay payment.
    ASSERT_EQ(providerNotice("orderstr", orderString)["status"], 0);
    EXPECT_EQ(info("P90002", "1")["data"]["paytype"], "支付宝");
    EXPECT_EQ(row("P90002")["status"], "已完成");
}

TEST_F(OrderMethodsTest, CancellingAFreshMovieOrderNeedsOnlyItsId) {
    // Cancelling needs no key. It releases the order and closes it, and a second cancel is
    // refused.
    ASSERT_EQ(get("cancel_prepay_movie", {{"id", "M90001"}})["status"], 0);
    EXPECT_NE(std::find(released.begin(), released.end(), "M90001"), released.end());
    EXPECT_EQ(row("M90001")["status"], "已关闭");
    expectFailure(get("cancel_prepay_movie", {{"id", "M90001"}}), "订单无法取消");
    // Paid, and not a movie order.
    expectFailure(get("cancel_prepay_movie", {{"id", "M90003"}}), "订单无法取消");
    expectFailure(get("cancel_prepay_movie", {{"id", "P90002"}}), "订单无法取消");
}

TEST_F(OrderMethodsTest, PaidOrdersHaveTicketsWithCodesAndSeats) {
    auto ids = [this] {
        std::vector<std::string> list;
        const json answer = get("code_list", {{"key", key}});
        for (const auto& r : answer["data"])
            list.push_back(r["id"]);
        return list;
    };
    // Only paid orders that are not sent by express have tickets, so the express order P90008 is
    // absent.
    EXPECT_EQ(ids(), (std::vector<std::string>{"M90003", "P90006"}))
        << "paid, and not sent by express";
    auto movie = get("code_detail", {{"key", key}, {"id", "M90003"}})["data"];
    // The check code is larger than 32 bits, hence the long long literal.
    EXPECT_EQ(movie["isvcode"], 3821907465LL);
    EXPECT_EQ(movie["seat"], json({{{"area", "5号厅"}, {"seat", "8排10座"}, {"price", "45元"}}}));
    EXPECT_EQ(movie["place"], "长安街岚渡影城");
    EXPECT_EQ(movie["tel"], "010-66001227");
    // Unpaid orders and other users' orders have no ticket.
    expectFailure(get("code_detail", {{"key", key}, {"id", "M90001"}}), "电子票不存在");
    expectFailure(get("code_detail", {{"key", otherKey}, {"id", "M90003"}}), "电子票不存在");

    auto prepared = get("paywx", {{"key", key}, {"id", "M90001"}, {"tel", "13800001227"}});
    ASSERT_EQ(providerNotice("prepayid", prepared["data"])["status"], 0);
    // A newly paid order comes first in the ticket list, with one seat entry per seat.
    EXPECT_EQ(ids().front(), "M90001");
    auto paid = get("code_detail", {{"key", key}, {"id", "M90001"}})["data"];
    EXPECT_EQ(paid["seat"].size(), 2u);
    EXPECT_TRUE(paid["isvcode"].is_number());
}

TEST_F(OrderMethodsTest, CouponsAreListedByKindAndAddedByCode) {
    auto titles = [this](const char* method) {
        std::vector<std::string> list;
        const json answer = get(method, {{"key", key}});
        for (const auto& r : answer["data"])
            list.push_back(r["title"]);
        return list;
    };
    // ticket0 lists the discount coupons and ticket1 the vouchers; vouchers carry no price.
    EXPECT_EQ(titles("ticket0"),
              (std::vector<std::string>{"满50减10元", "立减7.5元", "满1000减100元"}));
    EXPECT_EQ(titles("ticket1"), std::vector<std::string>{"电影兑换券"});
    const json discounts = get("ticket0", {{"key", key}});
    EXPECT_DOUBLE_EQ(discounts["data"][1]["price"].get<double>(), 7.5);
    EXPECT_FALSE(get("ticket1", {{"key", key}})["data"][0].contains("price"));

    expectFailure(get("add_ticket", {{"key", key}, {"id", "NOPE"}}), "兑换码无效");
    // A code works once: after one user redeems it, another user is refused.
    expectFailure(get("add_ticket", {{"key", key}, {"id", "DVUSED5"}}), "该兑换码已被使用");
    ASSERT_EQ(get("add_ticket", {{"key", key}, {"id", "DVNEW15"}})["status"], 0);
    expectFailure(get("add_ticket", {{"key", otherKey}, {"id", "DVNEW15"}}), "该兑换码已被使用");
    EXPECT_EQ(titles("ticket0").back(), "新人立减15元");
    // The new coupon C3001 is offered last at checkout.
    EXPECT_EQ(couponIds(info("M90001")["data"]).back(), "C3001") << "offered at checkout";
    // Without a key the listing answers -2.
    EXPECT_EQ(get("ticket0", {})["status"], -2);
}

TEST_F(OrderMethodsTest, TheBookGivesNewOrdersAnIdCodeAndPaymentTime) {
    devserver::Order order;
    order.userId = 1;
    order.type = devserver::Order::kPlay;
    order.title = "新订单";
    // Adding an order straight to the order book gives it a 13-character id that starts with P for
    // a performance order, along with a code and a payment deadline kPayWindow after the current
    // clock.
    auto& placed = server->state().orders().add(order);
    EXPECT_EQ(placed.id.size(), 13u);
    EXPECT_EQ(placed.id[0], 'P');
    EXPECT_FALSE(placed.code.empty());
    EXPECT_EQ(placed.deadline, now.load() + devserver::OrderBook::kPayWindow);
    EXPECT_EQ(info(placed.id, "1")["data"]["timeout"], devserver::OrderBook::kPayWindow);
    // The new order comes first in the list, ahead of the samples.
    EXPECT_EQ(get("order_list", {{"key", key}})["data"][0]["id"], placed.id) << "newest first";
}

}  // namespace
