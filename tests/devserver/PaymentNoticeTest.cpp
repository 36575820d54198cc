/*
 * Exercises paying the sample orders through the server's pay_notify method, and what coupons do
 * while an order waits. PaymentNoticeTest wraps the calls the tests repeat: reading an order,
 * listing the coupons it offers, applying a coupon, preparing a WeChat or Alipay payment and
 * sending the provider's notice for it. Payment takes two calls: a prepare method issues a
 * reference (a prepay id or an order string), and a notice naming that reference completes the
 * order. ForgedNoticeTest derives from it and sends notices the providers did not sign. Tests move
 * the fixture's clock `now` when a pay window has to run out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/devserver/BooksFixture.h"

namespace {

// Paying the sample orders through the providers' notice ("pay_notify"): which payment
// completes an order, for what amount, and what a coupon applied at checkout does meanwhile.
class PaymentNoticeTest : public BooksTest {
  protected:
    // The tests read data.payprice and data.paytype from this reply, always sent with the fixture
    // user's key.
    json info(const std::string& id) { return get("order_info", {{"key", key}, {"id", id}}); }
    // Returns the ids in the order's data.ticket list, in the server's order; the tests compare
    // whole vectors, so that order matters.
    std::vector<std::string> offered(const std::string& id) {
        std::vector<std::string> ids;
        const json record = info(id);
        for (const auto& t : record["data"]["ticket"])
            ids.push_back(t["id"]);
        return ids;
    }
    json applyCoupon(const std::string& id, const std::string& ticket) {
        // Picks the method by the id's first character: "M90001" goes to update_prepay_movie, and
        // any other id, such as "P90002", goes to update_prepay_play.
        const char* method = id[0] == 'M' ? "update_prepay_movie" : "update_prepay_play";
        return get(method, {{"key", key}, {"id", id}, {"ticket", ticket}});
    }
    // A prepay identifier (WeChat) or an order string (Alipay) for the waiting movie order.
    std::string prepareMovie(const char* method) {
        // Always prepares the sample order M90001. Each call issues a new reference, so two calls
        // with the same method give different ones. A failed status is recorded but the test goes
        // on, and a missing data field yields "".
        const json answer = get(method, {{"key", key}, {"id", "M90001"}, {"tel", "13800001227"}});
        EXPECT_EQ(answer["status"], 0) << answer.dump();
        return answer.value("data", "");
    }
    json notifyWeChat(const std::string& prepayId) { return providerNotice("prepayid", prepayId); }
    json notifyAlipay(const std::string& orderString) {
        return providerNotice("orderstr", orderString);
    }
    // Returns the text between total_fee=" and the next quote. For an order string holding
    // total_fee="79.80" it returns 79.80. Without the field it returns "". Without a closing
    // quote, find gives npos and substr takes the rest of the string.
    static std::string totalFee(const std::string& orderString) {
        const std::string field = "total_fee=\"";
        const auto at = orderString.find(field);
        if (at == std::string::npos)
            return "";
        const auto from = at + field.size();
        return orderString.substr(from, orderString.find('"', from) - from);
    }
};

TEST_F(PaymentNoticeTest, ACouponAppliedToAWaitingOrderIsHeldByItUntilPaidOrClosed) {
    // Once C1001 is on M90001, P90002 lists only C1002 and C1003, while M90001 keeps C1001 first.
    ASSERT_EQ(applyCoupon("M90001", "0_C1001")["status"], 0);
    EXPECT_EQ(offered("P90002"), (std::vector<std::string>{"C1002", "C1003"}))
        << "held by the movie order";
    EXPECT_EQ(offered("M90001").front(), "C1001") << "its own order still lists it";
    // The refusal leaves P90002's price where it was, 770.00.
    expectFailure(applyCoupon("P90002", "0_C1001"), "该优惠券已用于其他订单");
    EXPECT_EQ(info("P90002")["data"]["payprice"], "770.00");

    // Cancelled unpaid: the coupon is free for another order, which then holds it.
    ASSERT_EQ(get("cancel_prepay_movie", {{"id", "M90001"}})["status"], 0);
    // After the cancel, C1001 comes back at the head of P90002's list and can then be applied to
    // it.
    EXPECT_EQ(offered("P90002").front(), "C1001");
    ASSERT_EQ(applyCoupon("P90002", "0_C1001")["status"], 0);

    // Paid: used up, in no list any more.
    const json prepared = get(
        "payzfb_play", {{"key", key}, {"id", "P90002"}, {"sendmode", "2"}, {"tel", "13800001227"}});
    // The Alipay notice pays P90002 and consumes C1001, so the user's coupon list (ticket0) no
    // longer has it.
    ASSERT_EQ(notifyAlipay(prepared["data"])["status"], 0);
    std::vector<std::string> discounts;
    const json list = get("ticket0", {{"key", key}});
    for (const auto& c : list["data"])
        discounts.push_back(c["id"]);
    EXPECT_EQ(discounts, (std::vector<std::string>{"C1002", "C1003"}));
}

TEST_F(PaymentNoticeTest, AnOrderClosedByTimeFreesItsCoupon) {
    ASSERT_EQ(get("add_ticket", {{"key", key}, {"id", "DVNEW15"}})["status"], 0);
    // C3001 becomes held by M90001, so applying it to P90002 is refused.
    ASSERT_EQ(applyCoupon("M90001", "0_C3001")["status"], 0);
    expectFailure(applyCoupon("P90002", "0_C3001"), "该优惠券已用于其他订单");
    // One second past kPayWindow closes M90001; the closed order no longer holds C3001.
    now += devserver::OrderBook::kPayWindow + 1;  // the movie order's time runs out, not P90002's
    ASSERT_EQ(row("M90001")["status"], "已关闭");
    EXPECT_EQ(applyCoupon("P90002", "0_C3001")["status"], 0);
    // C3001 takes 15.00 off P90002: 770.00 becomes 755.00.
    EXPECT_EQ(info("P90002")["data"]["payprice"], "755.00");
}

TEST_F(PaymentNoticeTest, APaymentWhoseCouponIsNoLongerItsOwnIsRefused) {
    ASSERT_EQ(applyCoupon("M90001", "0_C1001")["status"], 0);
    const std::string prepayId = prepareMovie("paywx");
    // Gives C1001 to P90002 directly in the coupon store after the payment was prepared, so at
    // notice time the coupon no longer belongs to M90001; the notice is refused and the order
    // stays unpaid.
    server->state().orders().coupons().markUsed(1, "0_C1001", "P90002");
    expectFailure(notifyWeChat(prepayId), "优惠券不可用");
    EXPECT_EQ(info("M90001")["data"]["paytype"], "未支付");
}

// The user may switch wallets several times before paying: whichever payment the server issued
// completes the order, once.
TEST_F(PaymentNoticeTest, AnyPaymentIssuedForAWaitingOrderPaysItAndOnlyOnce) {
    // Prepares WeChat, then Alipay, then WeChat again, all for M90001; first and last differ
    // although both are WeChat prepay ids.
    const std::string first = prepareMovie("paywx");
    const std::string alipay = prepareMovie("payzfb");
    const std::string last = prepareMovie("paywx");
    ASSERT_NE(first, last);
    // A WeChat prepay id sent as an Alipay orderstr names no payment.
    expectFailure(notifyAlipay(first), "支付单不存在");  // a prepay id is WeChat's only

    // The first WeChat reference pays even though two later references were issued after it.
    ASSERT_EQ(notifyWeChat(first)["status"], 0);
    EXPECT_EQ(info("M90001")["data"]["paytype"], "微信支付");
    // After the order is paid, every other reference is refused with the already-paid message, and
    // so is the first one sent a second time; paytype stays WeChat.
    for (const auto& late : {notifyAlipay(alipay), notifyWeChat(last), notifyWeChat(first)})
        expectFailure(late, "订单已支付");
    EXPECT_EQ(info("M90001")["data"]["paytype"], "微信支付");
}

TEST_F(PaymentNoticeTest, APaymentIssuedBeforeTheAmountChangedIsRefused) {
    // Without a coupon the Alipay order string charges 79.80.
    const std::string before = prepareMovie("payzfb");
    EXPECT_EQ(totalFee(before), "79.80");
    ASSERT_EQ(applyCoupon("M90001", "0_C1001")["status"], 0);
    // C1001 takes 10.00 off, so the earlier string's 79.80 no longer matches the order and is
    // refused, while the coupon stays with M90001.
    expectFailure(notifyAlipay(before), "支付金额与订单不符");
    EXPECT_EQ(info("M90001")["data"]["paytype"], "未支付");
    EXPECT_EQ(offered("P90002"), (std::vector<std::string>{"C1002", "C1003"}))
        << "still held by its order";

    // A string prepared after the change charges 69.80 and pays; the row stores the amount in
    // cents, 69.80 as 6980.
    const std::string after = prepareMovie("payzfb");
    EXPECT_EQ(totalFee(after), "69.80");
    ASSERT_EQ(notifyAlipay(after)["status"], 0);
    const json paid = info("M90001")["data"];
    EXPECT_EQ(paid["payprice"], "69.80");
    EXPECT_EQ(row("M90001")["total_price"], 6980);
}

// Delivery is charged for express only; the payment records the delivery type and the order
// then shows what was charged.
TEST_F(PaymentNoticeTest, ShippingIsChargedForExpressOnly) {
    // The address list must not be empty; the first address's id is sent as the text dump() gives.
    const json addresses = get("addr_list", {{"key", key}});
    ASSERT_FALSE(addresses["data"].empty());
    struct Case {
        const char* sendmode;
        const char* fee;
        double ship;
        std::int64_t totalCents;
        const char* status;
    };
    // Before a delivery type is chosen each copy shows 770.00. Mode "0" keeps 770.00 with 10.00
    // shipping (77000 cents) and ends in one status; modes "1" and "2" charge 760.00 with no
    // shipping (76000 cents) and both end in another.
    const Case cases[] = {
        {"0", "770.00", 10, 77000, "待发货"},
        {"1", "760.00", 0, 76000, "已完成"},
        {"2", "760.00", 0, 76000, "已完成"},
    };
    const devserver::Order* sample = server->state().orders().find("P90002");
    ASSERT_TRUE(sample);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sendmode);
        // Copies P90002 with id, code and deadline cleared, so the copy carries none of the
        // sample's; the tests use the id that add() returns.
        devserver::Order order = *sample;
        order.id.clear();
        order.code.clear();
        order.deadline = 0;
        const std::string id = server->state().orders().add(order).id;
        EXPECT_EQ(info(id)["data"]["payprice"], "770.00") << "before a delivery type is chosen";
        const json prepared = get("payzfb_play", {{"key", key},
                                                  {"id", id},
                                                  {"sendmode", c.sendmode},
                                                  {"addr", addresses["data"][0]["id"].dump()},
                                                  {"name", "王小多"},
                                                  {"tel", "13800001227"}});
        ASSERT_EQ(prepared["status"], 0) << prepared.dump();
        EXPECT_EQ(totalFee(prepared["data"]), c.fee);
        ASSERT_EQ(notifyAlipay(prepared["data"])["status"], 0);
        const json paid = info(id)["data"];
        EXPECT_DOUBLE_EQ(paid["shipprice"].get<double>(), c.ship);
        EXPECT_EQ(paid["payprice"], c.fee);
        EXPECT_EQ(row(id)["total_price"], c.totalCents);
        EXPECT_EQ(row(id)["status"], c.status);
    }
}

// Two payments with different delivery types wait; the one completed decides the delivery.
TEST_F(PaymentNoticeTest, TheCompletedPaymentDecidesTheDelivery) {
    // Two payments wait for P90002: a WeChat e-ticket (mode 2) and an Alipay pickup (mode 1)
    // carrying a contact name.
    const json eticket = get(
        "paywx_play", {{"key", key}, {"id", "P90002"}, {"sendmode", "2"}, {"tel", "13800001227"}});
    const json pickup = get("payzfb_play", {{"key", key},
                                            {"id", "P90002"},
                                            {"sendmode", "1"},
                                            {"name", "王小多"},
                                            {"tel", "13800001227"}});
    ASSERT_EQ(pickup["status"], 0);
    // Completing the WeChat one sets sendmode 2 and leaves the contact name empty, and P90002 then
    // heads the user's code_list.
    ASSERT_EQ(notifyWeChat(eticket["data"])["status"], 0);
    const auto* order = server->state().orders().find("P90002");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->sendmode, 2);
    EXPECT_EQ(order->contactName, "") << "the pickup's name belongs to the other payment";
    EXPECT_EQ(get("code_list", {{"key", key}})["data"][0]["id"], "P90002");
}

}  // namespace

namespace {

// The paying user holds the prepay identifier and the order string (the server hands them to the
// application); a notice only the providers' side could sign pays the order.
class ForgedNoticeTest : public PaymentNoticeTest {
  protected:
    // A payment method the application calls, the parameter that carries the payment's reference,
    // and the provider name the signatures and the log use.
    struct Wallet {
        const char* method;  // what the application calls to pay
        const char* refName;
        const char* provider;
    };
    // The tests loop over both wallets.
    static constexpr Wallet kWallets[] = {
        {"paywx", "prepayid", foundation::kPayProviderWeChat},
        {"payzfb", "orderstr", foundation::kPayProviderAlipay},
    };

    // A new movie order of one seat, prepared for the wallet: its id and the payment's reference.
    std::pair<std::string, std::string> newOrder(const Wallet& wallet, const std::string& seat) {
        // Places a new one-seat order on showing 5014; each call needs a seat not yet taken, so
        // the tests pass "1-1", "1-2" and "2-1". A failed step is recorded, and missing fields
        // give "".
        const json placed =
            get("prepay_movie", {{"key", key}, {"id", "5014"}, {"seat", "5014-" + seat}});
        EXPECT_EQ(placed["status"], 0) << placed.dump();
        const std::string id = placed["data"].value("id", "");
        const json prepared = get(wallet.method, {{"key", key}, {"id", id}, {"tel", "1"}});
        EXPECT_EQ(prepared["status"], 0) << prepared.dump();
        return {id, prepared.value("data", "")};
    }
    // What the payment charges, as the providers' side learns it.
    std::int64_t charged(const Wallet& wallet, const std::string& ref) {
        // Asks pay_query with a signature made from the notice key, the provider and the
        // reference; returns data.amount in cents, or -1 when the reply has none.
        const json answer =
            get("pay_query",
                {{wallet.refName, ref},
                 {"sign", foundation::payQuerySign(payNoticeKey(), wallet.provider, ref)}});
        EXPECT_EQ(answer["status"], 0) << answer.dump();
        return answer["data"].value("amount", std::int64_t{-1});
    }
    bool unpaid(const std::string& id) {
        // Unpaid only when order_info still shows the unpaid paytype and the stored row is still
        // in its awaiting-payment status.
        return info(id)["data"]["paytype"] == "未支付" && row(id)["status"] == "待付款";
    }
};

TEST_F(ForgedNoticeTest, ANoticeTheProvidersDidNotSignIsRefusedAndTheOrderStaysUnpaid) {
    int seat = 1;
    for (const Wallet& wallet : kWallets) {
        SCOPED_TRACE(wallet.method);
        // The counter gives each wallet its own seat: 1-1 for WeChat, 1-2 for Alipay.
        const auto [id, ref] = newOrder(wallet, "1-" + std::to_string(seat++));
        const std::int64_t cents = charged(wallet, ref);
        ASSERT_GT(cents, 0);
        const std::string amount = std::to_string(cents);
        const std::string secret = payNoticeKey();
        // The other wallet's provider name, used to sign a notice as the wrong provider.
        const std::string other = wallet.provider == std::string(foundation::kPayProviderWeChat)
                                      ? foundation::kPayProviderAlipay
                                      : foundation::kPayProviderWeChat;
        struct Case {
            const char* what;
            httplib::Params params;
            const char* msg;
            const char* logged;  // the reason the server's log gives, if any
        };
        // The first six cases fail the signature check. The log tells a missing sign apart from a
        // wrong one. The last case is signed correctly over cents - 1, so it passes the signature
        // and fails on the amount, with no log line checked.
        const Case cases[] = {
            {"the reference alone", {{wallet.refName, ref}}, "签名错误", "no signature"},
            {"no signature",
             {{wallet.refName, ref}, {"amount", amount}},
             "签名错误",
             "no signature"},
            {"signed with another key",
             {{wallet.refName, ref},
              {"amount", amount},
              {"sign", foundation::payNoticeSign("guessed", wallet.provider, ref, cents)}},
             "签名错误",
             "a wrong signature"},
            {"another amount than signed",
             {{wallet.refName, ref},
              {"amount", "1"},
              {"sign", foundation::payNoticeSign(secret, wallet.provider, ref, cents)}},
             "签名错误",
             "a wrong signature"},
            {"signed as the other provider",
             {{wallet.refName, ref},
              {"amount", amount},
              {"sign", foundation::payNoticeSign(secret, other, ref, cents)}},
             "签名错误",
             "a wrong signature"},
            {"the query's signature",
             {{wallet.refName, ref},
              {"amount", amount},
              {"sign", foundation::payQuerySign(secret, wallet.provider, ref)}},
             "签名错误",
             "a wrong signature"},
            {"signed over a wrong amount",
             {{wallet.refName, ref},
              {"amount", std::to_string(cents - 1)},
              {"sign", foundation::payNoticeSign(secret, wallet.provider, ref, cents - 1)}},
             "支付金额与订单不符",
             nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Clearing the log first means contains() can match only what this notice logged.
            log.clear();
            const json answer = get("pay_notify", c.params);
            // Every refused notice answers status -3, and the order stays unpaid after each one.
            EXPECT_EQ(answer["status"], -3) << answer.dump();
            EXPECT_EQ(answer["msg"], c.msg);
            if (c.logged) {
                EXPECT_TRUE(log.contains(std::string("devserver refused pay_notify (") +
                                         wallet.provider + "): " + c.logged));
            }
            EXPECT_TRUE(unpaid(id));
        }
        // None of the refused notices produced an electronic ticket for the order.
        const json codes = get("code_list", {{"key", key}});
        for (const auto& r : codes["data"])
            EXPECT_NE(r["id"], id) << "no electronic ticket for an unpaid order";

        // A notice the providers' side signs still pays the order after all the refusals.
        const json paid = providerNotice(wallet.refName, ref);
        EXPECT_EQ(paid["status"], 0) << paid.dump();
        EXPECT_FALSE(unpaid(id));
    }
}

// Only the providers' side may ask what a payment charges, and no answer carries their key.
TEST_F(ForgedNoticeTest, TheProvidersKeyIsAskedForAndNeverAnswered) {
    // Uses the WeChat wallet, so the reference is a prepay id.
    const auto [id, ref] = newOrder(kWallets[0], "2-1");
    // No sign and a sign made with a guessed key both fail the signature. A correctly signed query
    // for an unknown reference gets the not-found message.
    expectFailure(get("pay_query", {{"prepayid", ref}}), "签名错误");
    expectFailure(get("pay_query", {{"prepayid", ref},
                                    {"sign", foundation::payQuerySign("guessed", "wechat", ref)}}),
                  "签名错误");
    expectFailure(get("pay_query",
                      {{"prepayid", "wx-guess"},
                       {"sign", foundation::payQuerySign(payNoticeKey(), "wechat", "wx-guess")}}),
                  "支付单不存在");

    // Replies from every method that sees the payment, a successful query and notice among them.
    std::vector<json> answers = {
        get("paywx", {{"key", key}, {"id", id}, {"tel", "1"}}),
        get("payzfb", {{"key", key}, {"id", id}, {"tel", "1"}}),
        get("order_info", {{"key", key}, {"id", id}}),
        get("pay_query",
            {{"prepayid", ref}, {"sign", foundation::payQuerySign(payNoticeKey(), "wechat", ref)}}),
        get("pay_notify", {{"prepayid", ref}}),
        providerNotice("prepayid", ref),
    };
    const std::string secret = payNoticeKey();
    // The key is 64 characters, so a failed find is not just a short or empty key matching
    // nothing.
    ASSERT_EQ(secret.size(), 64u);
    for (const json& answer : answers)
        EXPECT_EQ(answer.dump().find(secret), std::string::npos) << answer.dump();
}

}  // namespace
