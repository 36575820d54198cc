/*
 * Drives the order confirmation and payment screen, OrderPayVC, end to end through the fixture's
 * stub server, its WeChat Pay and Alipay peers, and simulated taps and typing. Each test fills the
 * shared current-order record, answers order_info, opens the screen and waits until its table is
 * built. It then switches delivery or pay type, types contact details and taps pay. It checks the
 * rows, amounts, requests, messages and screen changes that follow. Later tests feed wallet
 * answers, late answers, made-up callback URLs and replays, and check that only the screen's own
 * pending payment counts, and only once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/ComDefine.h"
#include "common/ComDigest.h"
#include "order/OrderETicketCell.h"
#include "order/OrderHeadCell.h"
#include "order/OrderPayVC.h"
#include "order/OrderPhoneInputCell.h"
#include "order/OrderSendTypeCell.h"
#include "order/OrderTextCell.h"
#include "order/SelectETicketVC.h"
#include "platform/graphics/Image.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/PaySign.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "sim/ScreenOutline.h"
#include "tests/order/OrderFixture.h"

namespace {

using nlohmann::json;
namespace wx = services::wechat;

// A movie order as order_info returns it: unpaid, two seats, and two tickets of types 0 and 1.
// timeout is the number of seconds left to pay, so 300 shows as 05:00 in the head timer, while 0
// or 1e308 give a read-only screen. With no saving, the goods amount and the order amount are both
// ￥79.8.
json movieRecord(json timeout = 300) {
    return {{"id", "M1"},
            {"seat", {"5排6座", "5排7座"}},
            {"paytype", "未支付"},
            {"timeout", timeout},
            {"title", "星际穿越"},
            {"cinemaname", "和平影都"},
            {"info", "12月20日 19:30 3号厅"},
            {"price", 79.8},
            {"saveMoney", 0},
            {"payprice", "79.80"},
            {"ticket",
             {{{"type", 0}, {"id", "C1"}, {"name", "满50减10元"}, {"expire", "2027-03-31"}},
              {{"type", 1}, {"id", "X1"}, {"name", "电影兑换券"}, {"expire", "2027-06-30"}}}}};
}

// A stage order of 760 plus a shipprice of 10, so payprice is 770.00. places fills the
// pickup-places line; an empty array drops that row from the pickup layout. It has no tickets, so
// no coupon can be offered.
json playRecord(json places = json::array({"大剧院售票处", "东方票务中心"})) {
    return {{"id", "P1"},
            {"paytype", "未支付"},
            {"timeout", 600},
            {"title", "茶馆"},
            {"place", "大剧院"},
            {"info", "12月31日 19:30"},
            {"price", 760},
            {"saveMoney", 0},
            {"shipprice", 10},
            {"payprice", "770.00"},
            {"username", "王小多"},
            {"ticketPlaces", places},
            {"ticket", json::array()}};
}

// These helpers rely on the screen's fixed table layout: section 0 is the head, 1 holds contact
// and delivery, 2 is the settlement and 3 the payment choices.
class OrderPayTest : public OrderTest {
  protected:
    // The record goes both into curOrderInfo, which the screen reads as it opens, and into the
    // order_info answer unless another answer is given. The request count is taken before opening,
    // so the wait needs exactly one more request. cancelOrderOnExit is set in the configure
    // callback.
    std::shared_ptr<OrderPayVC> openOrder(const json& record, bool cancelOnExit = false,
                                          json answer = nullptr) {
        getComObj()->curOrderInfo = record;
        server.answer("order_info",
                      answer.is_null() ? json{{"status", 0}, {"data", record}} : answer);
        auto before = server.requestCount("order_info");
        auto pay = open<OrderPayVC>(
            "OrderPayVC", [cancelOnExit](OrderPayVC& vc) { vc.cancelOrderOnExit = cancelOnExit; });
        EXPECT_TRUE(waitForAnswer("order_info", before + 1));
        // The server counts the request before the screen has its answer.
        if (answer.is_null()) {
            // Only the default successful answer fills the table. With a failing answer the screen
            // closes itself, so waiting for sections there would only time out.
            EXPECT_TRUE(pumpUntil([&] { return pay && pay->tableView()->numberOfSections() > 0; }));
        }
        return pay;
    }
    template <class Cell>
    std::shared_ptr<Cell> cell(OrderPayVC& pay, int section, int row) {
        auto table = pay.tableView();
        table->scrollToRowAtIndexPath({section, row}, ui::TableView::ScrollPosition::None, false);
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, row}));
    }
    // Tag 0 is express, 1 is pickup and 2 is electronic ticket. The delivery cell is row 1 of
    // section 1, and any other tag falls through to the third button. Returns false when the cell
    // is missing.
    bool chooseDelivery(OrderPayVC& pay, int tag) {
        auto send = cell<OrderSendTypeCell>(pay, 1, 1);
        if (!send)
            return false;
        auto button = tag == 0   ? send->uiBtn1.lock()
                      : tag == 1 ? send->uiBtn2.lock()
                                 : send->uiBtn3.lock();
        return tap(button);
    }
    bool tapPay(OrderPayVC& pay) { return tap(pay.uiBuyBtn.lock()); }
    bool choosePayType(OrderPayVC& pay, int type) {
        // Pay type 2 is WeChat Pay in row 3 and pay type 3 is Alipay in row 2, both in section 3.
        // Each row's buttons are tagged with the pay type they select.
        const int row = type == 2 ? 3 : 2;
        auto table = pay.tableView();
        table->scrollToRowAtIndexPath({3, row}, ui::TableView::ScrollPosition::Top, false);
        auto c = table->cellForRowAtIndexPath({3, row});
        // Returns false when no button carries the tag or when the tap fails.
        // AnOrderWhoseTimeRanOutIsShownReadOnly relies on the failed tap for a read-only order.
        for (auto& v : testsupport::ViewSearch::ofType<ui::Button>(c)) {
            if (v->tag() == type)
                return tap(v);
        }
        return false;
    }
};

// A fresh movie order has one contact row and no delivery choice, and it offers the three payment
// rows.
TEST_F(OrderPayTest, AMovieOrderOpensWithItsHeadPhoneRowAndAmounts) {
    auto pay = openOrder(movieRecord());
    ASSERT_TRUE(pay);
    auto sent = server.lastRequest("order_info");
    ASSERT_TRUE(sent);
    // The movie request sends the fixture's key, the order id and type "0".
    EXPECT_EQ(params(*sent), (StubPairs{{"key", "K1"}, {"id", "M1"}, {"type", "0"}}));
    EXPECT_EQ(pay->orderType, 0);
    EXPECT_TRUE(pay->orderEditable);
    // The buy bar is visible only while the order is editable.
    EXPECT_FALSE(pay->uiBuyView.lock()->isHidden());
    auto table = pay->tableView();
    EXPECT_EQ(rowClasses(*table, 1),
              (std::vector<std::string>{"OrderTitleCell", "OrderPhoneInputCell"}));
    // In section 2 the goods amount comes before the coupon row, and the order amount is last.
    EXPECT_EQ(rowClasses(*table, 2),
              (std::vector<std::string>{"OrderTitleCell", "OrderTextCell", "OrderETicketCell",
                                        "OrderTextCell"}));
    EXPECT_EQ(rowClasses(*table, 3),
              (std::vector<std::string>{"OrderTitleCell", "OrderDovrelPayCell",
                                        "OrderAlipayPayCell", "OrderWeChatPayCell"}));
    auto head = cell<OrderHeadCell>(*pay, 0, 0);
    ASSERT_TRUE(head);
    // The seats are joined with single spaces.
    EXPECT_EQ(head->uiLabel4.lock()->text(), "5排6座 5排7座");
    EXPECT_EQ(head->uiTimer.lock()->text(), "05:00");
    // The coupon row counts the record's two tickets, so it shows 2 available.
    EXPECT_EQ(cell<OrderETicketCell>(*pay, 2, 2)->uiValue.lock()->text(), "2张可用");
    EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 1)->uiValue.lock()->text(), "￥79.8");
    EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 3)->uiValue.lock()->text(), "￥79.8");
    EXPECT_TRUE(hasText("配送方式"));
    EXPECT_TRUE(hasText("结算信息"));
}

// Opens a stage order once per case and checks the row classes of section 1 after the delivery
// switch.
TEST_F(OrderPayTest, DeliveryRowsFollowTheDeliveryType) {
    struct Case {
        const char* name;
        json record;
        // Express is the delivery in effect at open, as the first case shows.
        int delivery;  // -1: as opened
        json address;
        std::vector<std::string> rows;
    };
    const json address{
        {"id", "A1"}, {"name", "王小多"}, {"tel", "13800001227"}, {"addr", "人民大道1号"}};
    const Case cases[] = {
        {"express without address",
         playRecord(),
         -1,
         nullptr,
         {"OrderTitleCell", "OrderSendTypeCell", "OrderAddressSelectCell"}},
        {"express with address",
         playRecord(),
         0,
         address,
         {"OrderTitleCell", "OrderSendTypeCell", "OrderAddressCell"}},
        {"pickup with places",
         playRecord(),
         1,
         nullptr,
         {"OrderTitleCell", "OrderSendTypeCell", "OrderNameInputCell", "OrderPhoneInputCell",
          "OrderLongTextCell"}},
        {"pickup without places",
         playRecord(json::array()),
         1,
         nullptr,
         {"OrderTitleCell", "OrderSendTypeCell", "OrderNameInputCell", "OrderPhoneInputCell"}},
        {"electronic ticket",
         playRecord(),
         2,
         nullptr,
         {"OrderTitleCell", "OrderSendTypeCell", "OrderPhoneInputCell"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(c.record);
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->orderType, 1);
        // A stage order sends type "1" as the last order_info parameter.
        EXPECT_EQ(params(*server.lastRequest("order_info")).back().second, "1");
        if (!c.address.is_null()) {
            // The address is set straight on the screen before the switch, so the reload that the
            // switch triggers draws the address cell.
            pay->addrObj = c.address;
        }
        if (c.delivery >= 0) {
            ASSERT_TRUE(chooseDelivery(*pay, c.delivery));
        }
        EXPECT_EQ(rowClasses(*pay->tableView(), 1), c.rows);
        // Each case leaves the screen, so the next one opens a fresh one.
        goBack();
        finishTransitions();
    }
}

// The two places share one label, one per line. An address set before the switch to pickup is
// still shown when express is chosen again.
TEST_F(OrderPayTest, PickupPlacesStandOnTheirOwnLinesAndTheAddressSurvivesASwitch) {
    auto pay = openOrder(playRecord());
    const json address{
        {"id", "A1"}, {"name", "王小多"}, {"tel", "13800001227"}, {"addr", "人民大道1号"}};
    pay->addrObj = address;
    ASSERT_TRUE(chooseDelivery(*pay, 1));
    EXPECT_TRUE(hasText("大剧院售票处\n东方票务中心"));
    ASSERT_TRUE(chooseDelivery(*pay, 0));
    EXPECT_TRUE(hasText("人民大道1号"));
}

// The order amount is what the payment will charge: the delivery charge for express only.
TEST_F(OrderPayTest, TheOrderAmountIsWhatTheChosenDeliveryCharges) {
    // Replaces the saving and the recorded payprice while keeping goods at 760 and shipprice at
    // 10.
    auto withSaving = [](json saving, const char* payprice) {
        auto r = playRecord();
        r["saveMoney"] = std::move(saving);
        r["payprice"] = payprice;
        return r;
    };
    struct Case {
        const char* name;
        json record;
        int delivery;
        const char* goods;
        const char* amount;
    };
    // Worked numbers: express adds shipping, 760+10=770. Pickup and electronic ticket stay at 760.
    // With a saving of 50, express shows 720 and pickup shows 760-50=710. A saving of 800 against
    // 760 shows ￥0 rather than a negative amount.
    const Case cases[] = {
        {"express", playRecord(), 0, "￥760", "￥770"},
        {"pickup", playRecord(), 1, "￥760", "￥760"},
        {"electronic ticket", playRecord(), 2, "￥760", "￥760"},
        {"express with a coupon", withSaving(50, "720.00"), 0, "￥760", "￥720"},
        {"pickup with a coupon", withSaving(50, "720.00"), 1, "￥760", "￥710"},
        {"electronic ticket, a coupon above the goods", withSaving(800, "10.00"), 2, "￥760",
         "￥0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(c.record);
        ASSERT_TRUE(pay);
        // Away and back, so the amount follows each switch.
        ASSERT_TRUE(chooseDelivery(*pay, c.delivery == 0 ? 1 : 0));
        ASSERT_TRUE(chooseDelivery(*pay, c.delivery));
        EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 1)->uiValue.lock()->text(), c.goods);
        EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 3)->uiValue.lock()->text(), c.amount);
        goBack();
        finishTransitions();
    }
}

// An order that can no longer be paid shows the amount its record holds (what was charged, for a
// paid one), whichever delivery button is touched; the buttons still switch the delivery rows.
TEST_F(OrderPayTest, AnOrderPastPaymentKeepsItsRecordedAmountWhateverTheDelivery) {
    // A record that can no longer be paid: timeout 0, no tickets, and the paytype, payprice and
    // shipprice given.
    auto closed = [](const char* paytype, const char* payprice, json shipprice) {
        auto r = playRecord();
        r["paytype"] = paytype;
        r["timeout"] = 0;
        r["payprice"] = payprice;
        r["shipprice"] = std::move(shipprice);
        r["ticket"] = json::array();
        return r;
    };
    struct Case {
        const char* name;
        json record;
        const char* amount;
    };
    const Case cases[] = {
        {"paid for express", closed("支付宝", "770.00", 10), "￥770"},
        {"paid for pickup", closed("微信支付", "760.00", 0), "￥760"},
        {"unpaid, its time ran out", closed("未支付", "770.00", 10), "￥770"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(c.record);
        ASSERT_TRUE(pay);
        ASSERT_FALSE(pay->orderEditable);
        // Touches every delivery button and returns to express. sendType follows each touch, but
        // the amount stays at the recorded payprice.
        for (int delivery : {0, 1, 2, 0}) {
            SCOPED_TRACE(delivery);
            ASSERT_TRUE(chooseDelivery(*pay, delivery));
            EXPECT_EQ(pay->sendType, delivery);
            EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 3)->uiValue.lock()->text(), c.amount);
        }
        ASSERT_TRUE(chooseDelivery(*pay, 1));
        // Even read-only, pickup still lays out five rows: title, delivery, name, phone and
        // places.
        EXPECT_EQ(rowClasses(*pay->tableView(), 1).size(), 5u) << "the pickup rows";
        goBack();
        finishTransitions();
    }
}

TEST_F(OrderPayTest, AnAddressChosenFromTheListIsShownAndPaidWith) {
    // The address list holds one address, A7.
    server.answer("addr_list", json{{"status", 0},
                                    {"data",
                                     {{{"id", "A7"},
                                       {"name", "王小多"},
                                       {"tel", "13800001227"},
                                       {"addr", "人民大道1号"},
                                       {"area", "上海市,31,上海市,3101,黄浦区,310101"}}}}});
    // A refused paywx_play answer stops the payment after its request is sent, so only the sent
    // parameters are checked.
    server.answer("paywx_play", json{{"status", -3}, {"msg", "暂停支付"}});
    auto pay = openOrder(playRecord());
    // Selecting the address row opens the address list once its request is answered.
    ASSERT_TRUE(selectRow(pay->tableView(), 2, 1));
    finishTransitions();
    ASSERT_TRUE(waitForAnswer("addr_list"));
    ASSERT_EQ(visibleController()->className(), "MyAddressVC");
    auto list = visible<ui::TableViewController>();
    ASSERT_TRUE(list);
    // Picking the first address pops back to the same OrderPayVC, which keeps the chosen record in
    // addrObj.
    ASSERT_TRUE(selectRow(list->tableView(), 0));
    finishTransitions();
    ASSERT_EQ(visible<OrderPayVC>(), pay);
    EXPECT_EQ(pay->addrObj.value("id", ""), "A7");
    EXPECT_EQ(rowClasses(*pay->tableView(), 1)[2], "OrderAddressCell");
    EXPECT_TRUE(hasText("人民大道1号"));

    ASSERT_TRUE(choosePayType(*pay, 2));
    ASSERT_TRUE(tapPay(*pay));
    ASSERT_TRUE(waitForAnswer("paywx_play"));
    // Express sends the address id and no phone.
    EXPECT_EQ(params(*server.lastRequest("paywx_play")),
              (StubPairs{{"id", "P1"}, {"key", "K1"}, {"sendmode", "0"}, {"addr", "A7"}}));
}

TEST_F(OrderPayTest, ChecksBeforePayingStopAtTheFirstMissingValue) {
    struct Case {
        const char* name;
        json record;
        int delivery;
        const char* typedName;
        const char* typedPhone;
        const char* message;
    };
    // Each case leaves one value missing. For pickup, the name is checked before the phone.
    const Case cases[] = {
        {"movie without phone", movieRecord(), -1, "", "", "请输入电话号码"},
        {"express without address", playRecord(), 0, "", "", "请选择地址"},
        {"pickup without name", playRecord(), 1, "", "", "请输入姓名"},
        {"pickup without phone", playRecord(), 1, "王小多", "", "请输入电话号码"},
        {"electronic ticket without phone", playRecord(), 2, "", "", "请输入电话号码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(c.record);
        if (c.delivery > 0) {
            ASSERT_TRUE(chooseDelivery(*pay, c.delivery));
        }
        // The name is cleared and retyped only for pickup, the one delivery whose check reads it.
        if (auto name = pay->uiName.lock(); name && pay->sendType == 1) {
            name->setText("");
            typeText(name, c.typedName);
        }
        // The phone is cleared in every case; an empty typedPhone leaves it empty.
        if (auto phone = pay->uiPhone.lock()) {
            phone->setText("");
            if (*c.typedPhone)
                typeText(phone, c.typedPhone);
        }
        clearMessages();
        server.clearRequests();
        ASSERT_TRUE(tapPay(*pay));
        // Exactly one message appears, naming the first missing value, and no payment endpoint is
        // called.
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        for (const char* method : {"paywx", "payzfb", "paywx_play", "payzfb_play"})
            EXPECT_EQ(server.requestCount(method), 0u) << method;
        goBack();
        finishTransitions();
    }
}

TEST_F(OrderPayTest, EachPaymentRoadSendsItsOwnParameters) {
    struct Case {
        const char* name;
        json record;
        int delivery;  // -1 for a movie order
        int payType;
        const char* method;
        StubPairs sent;
    };
    const json address{
        {"id", "A7"}, {"name", "王小多"}, {"tel", "13800001227"}, {"addr", "人民大道1号"}};
    // Movie orders call paywx or payzfb. Stage orders call the _play variants with sendmode equal
    // to the delivery tag, plus either the address id for express or the phone (and the name for
    // pickup).
    const Case cases[] = {
        {"movie, Alipay by default",
         movieRecord(),
         -1,
         3,
         "payzfb",
         {{"id", "M1"}, {"key", "K1"}, {"tel", "13911112222"}}},
        {"movie, WeChat Pay",
         movieRecord(),
         -1,
         2,
         "paywx",
         {{"id", "M1"}, {"key", "K1"}, {"tel", "13911112222"}}},
        {"express, WeChat Pay",
         playRecord(),
         0,
         2,
         "paywx_play",
         {{"id", "P1"}, {"key", "K1"}, {"sendmode", "0"}, {"addr", "A7"}}},
        {"pickup, Alipay",
         playRecord(),
         1,
         3,
         "payzfb_play",
         {{"id", "P1"},
          {"key", "K1"},
          {"sendmode", "1"},
          {"tel", "13911112222"},
          {"name", "李四"}}},
        {"electronic ticket, WeChat Pay",
         playRecord(),
         2,
         2,
         "paywx_play",
         {{"id", "P1"}, {"key", "K1"}, {"sendmode", "2"}, {"tel", "13911112222"}}},
    };
    // Every payment endpoint answers with a refusal, so the screen shows the server's message and
    // no wallet is started.
    for (const char* method : {"paywx", "payzfb", "paywx_play", "payzfb_play"})
        server.answer(method, json{{"status", -3}, {"msg", "暂停支付"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(c.record);
        // Only express needs an address. The phone is typed for every case but express, whose
        // request carries no phone.
        if (c.delivery == 0)
            pay->addrObj = address;
        if (c.delivery >= 0) {
            ASSERT_TRUE(chooseDelivery(*pay, c.delivery));
        }
        if (auto name = pay->uiName.lock(); name && c.delivery == 1)
            typeText(name, "李四");
        if (auto phone = pay->uiPhone.lock(); phone && c.delivery != 0) {
            phone->setText("");
            typeText(phone, "13911112222");
        }
        // Without a choice the pay type stays at 3, Alipay.
        if (c.payType == 2) {
            ASSERT_TRUE(choosePayType(*pay, 2));
        }
        server.clearRequests();
        clearMessages();
        ASSERT_TRUE(tapPay(*pay));
        ASSERT_TRUE(waitForAnswer(c.method));
        EXPECT_EQ(params(*server.lastRequest(c.method)), c.sent);
        EXPECT_EQ(infos(), std::vector<std::string>{"暂停支付"}) << "the server's message";
        // A refused answer never reaches either wallet.
        EXPECT_TRUE(wx::Api::peer().payments().empty());
        EXPECT_TRUE(services::alipay::PaymentService::defaultService().peer().payments().empty());
        EXPECT_EQ(visible<OrderPayVC>(), pay);
        goBack();
        finishTransitions();
    }
}

TEST_F(OrderPayTest, TheSigningTextListsItsPartsInOrderWithAnUnsignedTimeStamp) {
    // The time stamp is above 2147483647, the largest signed 32-bit value, so a signed print would
    // show a negative number.
    wx::PayRequest request{"1318820401", "wxPRE", "NONCE", 2147483653u, "Sign=WXPay", ""};
    const std::string text = OrderPayVC::wxPaySignText(request);
    // The parts are sorted by name (appid, noncestr, package, partnerid, prepayid, timestamp), and
    // the pay key is appended last.
    EXPECT_EQ(text, "appid=" + std::string(def::kWeChatAppId) +
                        "&noncestr=NONCE&package=Sign=WXPay&partnerid=1318820401"
                        "&prepayid=wxPRE&timestamp=2147483653&key=" +
                        def::weChatPayKey());
    // The sign is the upper-case MD5 of that text and must equal the peer's own computation.
    EXPECT_EQ(OrderPayVC::signWxPay(request), md5Upper(text));
    // WeChat's side computes the same sign on its own.
    EXPECT_EQ(OrderPayVC::signWxPay(request),
              wx::paySign(def::kWeChatAppId, request, def::weChatPayKey()));
}

TEST_F(OrderPayTest, WeChatPayResults) {
    struct Case {
        const char* name;
        const char* merchantKey;  // WeChat's copy of the key
        // A pointer to the peer's answer method. When it is null, nothing is answered by hand and
        // the peer refuses on its own.
        bool (wx::Peer::*answer)();
        bool paid;
    };
    const Case cases[] = {
        {"completed", "", &wx::Peer::completePayment, true},
        {"failed", "", &wx::Peer::failPayment, false},
        {"cancelled", "", &wx::Peer::cancelPayment, false},
        {"refused: the sign does not match", "00000000000000000000000000000000", nullptr, false},
    };
    server.answer("paywx", json{{"status", 0}, {"data", "wxPREPAY1"}});
    server.answer("code_list", json{{"status", 0}, {"data", json::array()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& peer = wx::Api::peer();
        // An entry with no text takes the app's own key.
        peer.merchantKey = *c.merchantKey ? c.merchantKey : def::weChatPayKey();
        auto pay = openOrder(movieRecord());
        ASSERT_TRUE(choosePayType(*pay, 2));
        clearMessages();
        const auto asked = peer.payments().size();
        // The request's time stamp must fall between the wall-clock seconds read before the tap
        // and those read after it.
        const auto before = static_cast<std::uint32_t>(clock->wallSeconds());
        const auto calls = server.requestCount("paywx");
        ASSERT_TRUE(tapPay(*pay));
        ASSERT_TRUE(waitForAnswer("paywx", calls + 1));
        ASSERT_EQ(peer.payments().size(), asked + 1);
        const auto& request = peer.payments().back().request;
        EXPECT_EQ(request.partnerId, def::weChatPartnerId());
        EXPECT_EQ(request.prepayId, "wxPREPAY1");
        EXPECT_EQ(request.package, "Sign=WXPay");
        EXPECT_GE(request.timeStamp, before);
        EXPECT_LE(request.timeStamp, static_cast<std::uint32_t>(clock->wallSeconds()));
        // Each payment carries a 32-character nonce.
        EXPECT_EQ(request.nonce.size(), 32u);
        if (c.answer) {
            ASSERT_TRUE((peer.*c.answer)());
        }
        settle();
        finishTransitions();
        // A success replaces the payment screen with the ticket list pushed over the main tabs.
        if (c.paid) {
            EXPECT_TRUE(showed(Kind::Success, "支付成功"));
            EXPECT_EQ(mainNav()->viewControllers().front(), mainTab());
            EXPECT_EQ(visibleController()->className(), "eTicketVC");
            EXPECT_EQ(mainNav()->viewControllers().size(), 2u) << "the tickets over the tabs";
            // The tickets' list request ends before the user goes on, back through the bar.
            pumpUntil([&] { return overlay().kind() != Kind::Status; });
            EXPECT_EQ(navigationBarTitle(), "电子票");
            ASSERT_TRUE(tapNavigationBack());
            finishTransitions();
            EXPECT_EQ(mainNav()->topViewController(), mainTab());
        } else {
            EXPECT_EQ(infos(), std::vector<std::string>{"支付失败"});
            EXPECT_EQ(visible<OrderPayVC>(), pay);
            // A failure keeps the screen and the WeChat choice, so the user can tap pay again.
            EXPECT_EQ(pay->payType, 2) << "the choices stay";
            goBack();
            finishTransitions();
        }
    }
    // Two payments in the same second differ by their nonce; the key never reaches the log.
    const auto& payments = wx::Api::peer().payments();
    // The first two cases each started a payment, so indexes 0 and 1 exist.
    EXPECT_NE(payments[0].request.nonce, payments[1].request.nonce);
    // No log line may contain the pay key.
    for (const auto& line : log().lines())
        EXPECT_EQ(line.find(def::weChatPayKey()), std::string::npos) << line;
}

TEST_F(OrderPayTest, AlipayResults) {
    struct Case {
        const char* name;
        bool (services::alipay::Peer::*answer)();
        bool paid;
    };
    // Completed comes last, because it leaves the screen that the earlier cases tap again.
    const Case cases[] = {
        {"failed", &services::alipay::Peer::failPayment, false},
        {"cancelled", &services::alipay::Peer::cancelPayment, false},
        {"completed", &services::alipay::Peer::completePayment, true},
    };
    server.answer("payzfb_play", json{{"status", 0}, {"data", "out_trade_no=\"P1\""}});
    server.answer("code_list", json{{"status", 0}, {"data", json::array()}});
    auto pay = openOrder(playRecord());
    ASSERT_TRUE(chooseDelivery(*pay, 2));
    typeText(pay->uiPhone.lock(), "13911112222");
    auto& peer = services::alipay::PaymentService::defaultService().peer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        ASSERT_TRUE(tapPay(*pay));
        // The order string from the server reaches the wallet unchanged, together with the app's
        // callback scheme.
        ASSERT_TRUE(waitForAnswer("payzfb_play", server.requestCount("payzfb_play")));
        ASSERT_FALSE(peer.payments().empty());
        EXPECT_EQ(peer.payments().back().orderString, "out_trade_no=\"P1\"");
        EXPECT_EQ(peer.payments().back().appScheme, "dovrelapp201512");
        ASSERT_TRUE((peer.*c.answer)());
        settle();
        finishTransitions();
        if (c.paid) {
            EXPECT_TRUE(showed(Kind::Success, "支付成功"));
            EXPECT_EQ(visibleController()->className(), "eTicketVC");
        } else {
            EXPECT_EQ(infos(), std::vector<std::string>{"支付失败"});
            EXPECT_EQ(visible<OrderPayVC>(), pay) << "the user may pay again";
        }
    }
}

// Only the answer to this screen's own pending payment counts, and only once: a made-up answer,
// the answer to an order the user backed out of, or a replay changes nothing.
TEST_F(OrderPayTest, WeChatPayAnswersCountOnlyForThisScreensOwnPayment) {
    auto& peer = wx::Api::peer();
    peer.merchantKey = def::weChatPayKey();
    server.answer("paywx", json{{"status", 0}, {"data", "wxPREPAY_A"}});
    // The first screen starts payment A and is then left and released, so A's answer arrives for a
    // screen that no longer exists.
    auto earlier = openOrder(movieRecord());
    ASSERT_TRUE(choosePayType(*earlier, 2));
    ASSERT_TRUE(tapPay(*earlier));
    ASSERT_TRUE(waitForAnswer("paywx"));
    ASSERT_EQ(peer.payments().size(), 1u);
    goBack();
    finishTransitions();
    earlier.reset();

    auto record = movieRecord();
    record["id"] = "M2";
    auto pay = openOrder(record);
    ASSERT_TRUE(choosePayType(*pay, 2));
    clearMessages();
    // Made-up callbacks: one without a prepay id, one with an empty id, and one naming B before B
    // has been started. None of them may change the screen.
    const char* madeUp[] = {"wx7d1c5e0b93a2f846://pay?error=0",
                            "wx7d1c5e0b93a2f846://pay?error=0&prepayid=",
                            "wx7d1c5e0b93a2f846://pay?error=-1&prepayid=wxPREPAY_B"};
    for (const char* url : madeUp)
        EXPECT_TRUE(openURL(url)) << url;
    // The peer still holds A pending and completes it late; the new screen only logs it.
    ASSERT_TRUE(peer.completePayment()) << "the earlier order's payment, answered late";
    settle();
    finishTransitions();
    EXPECT_EQ(visible<OrderPayVC>(), pay);
    EXPECT_FALSE(showed(Kind::Success, "支付成功"));
    EXPECT_TRUE(infos().empty());
    EXPECT_TRUE(log().contains("WeChat Pay answer for no payment of this screen ignored"));

    // Its own payment is answered once; the same identifier again is a replay.
    server.answer("paywx", json{{"status", 0}, {"data", "wxPREPAY_B"}});
    ASSERT_TRUE(tapPay(*pay));
    // Two paywx requests in total: A from the earlier screen, then B.
    ASSERT_TRUE(waitForAnswer("paywx", 2));
    ASSERT_TRUE(peer.failPayment());
    settle();
    EXPECT_EQ(infos(), std::vector<std::string>{"支付失败"});
    // After B's failure, a success URL naming B is a replay and must not pay.
    EXPECT_TRUE(openURL("wx7d1c5e0b93a2f846://pay?error=0&prepayid=wxPREPAY_B"));
    settle();
    finishTransitions();
    EXPECT_EQ(visible<OrderPayVC>(), pay);
    EXPECT_FALSE(showed(Kind::Success, "支付成功"));
    EXPECT_EQ(infos(), std::vector<std::string>{"支付失败"});
}

// Callback URLs that do not come from the Alipay peer are ignored, including one that names the
// order. The pending payment then still completes through the peer.
TEST_F(OrderPayTest, AMadeUpAlipayResultChangesNothingAndThePaymentStillEnds) {
    server.answer("payzfb", json{{"status", 0}, {"data", "out_trade_no=\"M1\""}});
    server.answer("code_list", json{{"status", 0}, {"data", json::array()}});
    auto pay = openOrder(movieRecord());
    clearMessages();
    typeText(pay->uiPhone.lock(), "13911112222");
    ASSERT_TRUE(tapPay(*pay));
    ASSERT_TRUE(waitForAnswer("payzfb"));
    for (const char* url : {"dovrelapp201512://safepay?status=completed",
                            "dovrelapp201512://safepay?status=completed&order=M1"})
        EXPECT_TRUE(openURL(url)) << url;
    settle();
    finishTransitions();
    EXPECT_EQ(visible<OrderPayVC>(), pay);
    EXPECT_FALSE(showed(Kind::Success, "支付成功"));
    EXPECT_TRUE(infos().empty());

    ASSERT_TRUE(services::alipay::PaymentService::defaultService().peer().completePayment());
    settle();
    finishTransitions();
    EXPECT_TRUE(showed(Kind::Success, "支付成功"));
    EXPECT_EQ(visibleController()->className(), "eTicketVC");
}

// The user starts one wallet, then switches and starts the other before either answers: the
// screen takes the answer to each of its payments, once. The first completed one pays; after it
// the other wallet's failure and any replay change nothing.
TEST_F(OrderPayTest, APaymentStartedBeforeASwitchOfWalletStillCounts) {
    enum Wallet { WeChat, Alipay };
    struct Case {
        const char* name;
        Wallet first;
        // The answers in the order they come: the wallet and whether it completes.
        std::vector<std::pair<Wallet, bool>> answers;
        std::vector<std::string> infos;
    };
    // The third case starts WeChat first, but Alipay answers first. That failure arrives before
    // any payment, so it is shown; in the other cases the failure comes after the payment and is
    // silent.
    const Case cases[] = {
        {"WeChat completes, then Alipay is cancelled",
         WeChat,
         {{WeChat, true}, {Alipay, false}},
         {}},
        {"Alipay completes, then WeChat fails", Alipay, {{Alipay, true}, {WeChat, false}}, {}},
        {"Alipay fails, then WeChat completes",
         WeChat,
         {{Alipay, false}, {WeChat, true}},
         {"支付失败"}},
    };
    auto& weChat = wx::Api::peer();
    weChat.merchantKey = def::weChatPayKey();
    auto& alipay = services::alipay::PaymentService::defaultService().peer();
    server.answer("paywx", json{{"status", 0}, {"data", "wxPREPAY_S"}});
    server.answer("payzfb", json{{"status", 0}, {"data", "zfbORDER_S"}});
    server.answer("code_list", json{{"status", 0}, {"data", json::array()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pay = openOrder(movieRecord());
        typeText(pay->uiPhone.lock(), "13911112222");
        // Both wallets are started on the same screen, first one and then the other, before either
        // answers.
        for (Wallet wallet : {c.first, c.first == WeChat ? Alipay : WeChat}) {
            const char* method = wallet == WeChat ? "paywx" : "payzfb";
            ASSERT_TRUE(choosePayType(*pay, wallet == WeChat ? 2 : 3));
            // Counted before the tap: the request may reach the server before or after it.
            const auto before = server.requestCount(method);
            ASSERT_TRUE(tapPay(*pay));
            ASSERT_TRUE(waitForAnswer(method, before + 1));
        }
        clearMessages();
        // A made-up WeChat answer naming the Alipay order is no answer to either payment.
        EXPECT_TRUE(openURL("wx7d1c5e0b93a2f846://pay?error=0&prepayid=zfbORDER_S"));
        settle();
        EXPECT_EQ(visible<OrderPayVC>(), pay);

        for (const auto& [wallet, completes] : c.answers) {
            if (wallet == WeChat)
                ASSERT_TRUE(completes ? weChat.completePayment() : weChat.failPayment());
            else
                ASSERT_TRUE(completes ? alipay.completePayment() : alipay.cancelPayment());
            settle();
            finishTransitions();
        }
        // A replay of either completed answer.
        EXPECT_TRUE(openURL("wx7d1c5e0b93a2f846://pay?error=0&prepayid=wxPREPAY_S"));
        EXPECT_TRUE(openURL("dovrelapp201512://safepay?status=completed&order=zfbORDER_S"));
        settle();
        finishTransitions();

        const auto& h = overlayHistory();
        EXPECT_EQ(
            std::count(h.begin(), h.end(), ui::ProgressOverlay::Entry{Kind::Success, "支付成功"}),
            1);
        EXPECT_EQ(infos(), c.infos) << "no failure shown for a paid order";
        EXPECT_EQ(visibleController()->className(), "eTicketVC");
        EXPECT_EQ(mainNav()->viewControllers().size(), 2u) << "the tickets open once";
        // Returns to the root so the next case opens its screen over the tabs again.
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
        clearMessages();
    }
}

TEST_F(OrderPayTest, WhatTheUserTypedSurvivesEveryReload) {
    auto pay = openOrder(playRecord());
    ASSERT_TRUE(chooseDelivery(*pay, 1));
    typeText(pay->uiName.lock(), "李四");
    auto phone = pay->uiPhone.lock();
    phone->setText("");
    typeText(phone, "13911112222");
    // Switching delivery reloads the table. Both fields keep their text through a switch to
    // electronic ticket and back, and through a pay-type change.
    ASSERT_TRUE(chooseDelivery(*pay, 2));
    EXPECT_EQ(pay->uiPhone.lock()->text(), "13911112222");
    ASSERT_TRUE(chooseDelivery(*pay, 1));
    EXPECT_EQ(pay->uiName.lock()->text(), "李四");
    EXPECT_EQ(pay->uiPhone.lock()->text(), "13911112222");
    ASSERT_TRUE(choosePayType(*pay, 2));
    EXPECT_EQ(pay->uiName.lock()->text(), "李四");
}

TEST_F(OrderPayTest, LeavingAFreshMovieOrderCancelsItWhateverTheAnswer) {
    struct Case {
        const char* name;
        bool cancelOnExit;
        json cancelAnswer;
        bool failInfo;  // "order_info" fails
    };
    // A cancel request is sent only when cancelOnExit is set, whether the screen is left by the
    // head's back or closes itself after a failed order_info. The cancel's answer, success or
    // failure, does not change that the screen is left.
    const Case cases[] = {
        {"back, cancelled", true, {{"status", 0}}, false},
        {"back, the cancel fails", true, {{"status", -3}, {"msg", "订单无法取消"}}, false},
        {"back from a list: no request", false, {{"status", 0}}, false},
        {"order_info fails", true, {{"status", 0}}, true},
        {"order_info fails, opened from a list", false, {{"status", 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("cancel_prepay_movie", c.cancelAnswer);
        // A null json selects openOrder's default successful answer.
        auto pay = openOrder(movieRecord(), c.cancelOnExit,
                             c.failInfo ? json{{"status", -3}, {"msg", "订单不存在"}} : json());
        std::weak_ptr<OrderPayVC> weak = pay;
        // With a failed order_info the screen closes itself, so there is no back to tap.
        if (!c.failInfo) {
            ASSERT_EQ(visible<OrderPayVC>(), pay);
            auto head = cell<OrderHeadCell>(*pay, 0, 0);
            ASSERT_TRUE(tap(head->uiBackBtn.lock()));
        }
        // Drops the test's strong reference, so the weak pointer can show the screen being freed.
        pay.reset();
        pumpUntil([&] { return visible<OrderPayVC>() == nullptr; }, 5);
        finishTransitions();
        EXPECT_EQ(visible<OrderPayVC>(), nullptr);
        EXPECT_EQ(server.requestCount("cancel_prepay_movie"), c.cancelOnExit ? 1u : 0u);
        if (c.cancelOnExit) {
            // The cancel sends only the order id.
            EXPECT_EQ(params(*server.lastRequest("cancel_prepay_movie")), (StubPairs{{"id", "M1"}}))
                << "the server's protocol takes no key here";
        }
        // Lets the cancel answer arrive before checking that the screen has been freed.
        settle();
        EXPECT_TRUE(weak.expired()) << "the screen is freed";
    }
}

TEST_F(OrderPayTest, ACouponChosenInThePickerIsAppliedAndTheRowShowsTheSaving) {
    auto pay = openOrder(movieRecord());
    ASSERT_TRUE(selectRow(pay->tableView(), 2, 2));
    auto picker = std::dynamic_pointer_cast<SelectETicketVC>(
        pay->childViewControllers().empty() ? nullptr : pay->childViewControllers().back());
    ASSERT_TRUE(picker);
    // The table stops scrolling while the picker is open and scrolls again once the picker closes.
    EXPECT_FALSE(pay->tableView()->isScrollEnabled());

    // The refreshed record carries a saving of 10, so the amount becomes 79.8-10=69.8.
    auto applied = movieRecord();
    applied["saveMoney"] = 10;
    applied["payprice"] = "69.80";
    server.answer("update_prepay_movie", json{{"status", 0}});
    server.answer("order_info", json{{"status", 0}, {"data", applied}});
    ASSERT_TRUE(selectRow(picker->tView.lock(), 0));
    ASSERT_TRUE(tapText("确定"));
    // The second order_info is the refresh after the coupon is applied; the first came from the
    // open.
    ASSERT_TRUE(waitForAnswer("order_info", 2));
    EXPECT_TRUE(pay->tableView()->isScrollEnabled());
    EXPECT_EQ(params(*server.lastRequest("update_prepay_movie")),
              (StubPairs{{"id", "M1"}, {"key", "K1"}, {"ticket", "0_C1"}}));
    EXPECT_EQ(rowClasses(*pay->tableView(), 2)[2], "OrderTextCell");
    EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 2)->uiValue.lock()->text(), "-￥10");
    EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 3)->uiValue.lock()->text(), "￥69.8");
    ASSERT_TRUE(selectRow(pay->tableView(), 2, 2));
    // Once a coupon is applied, its row is a plain text row and opens no picker.
    EXPECT_TRUE(pay->childViewControllers().empty()) << "no picker once a coupon is applied";

    // A refused coupon leaves the table as it was; cancelling sends nothing.
    auto again = openOrder(movieRecord());
    server.answer("update_prepay_movie", json{{"status", -3}, {"msg", "优惠券不可用"}});
    ASSERT_TRUE(selectRow(again->tableView(), 2, 2));
    picker = std::dynamic_pointer_cast<SelectETicketVC>(again->childViewControllers().back());
    ASSERT_TRUE(selectRow(picker->tView.lock(), 0));
    clearMessages();
    ASSERT_TRUE(tapText("确定"));
    // Two update requests in total: the applied one above and this refused one.
    ASSERT_TRUE(waitForAnswer("update_prepay_movie", 2));
    EXPECT_EQ(infos(), std::vector<std::string>{"优惠券不可用"});
    EXPECT_EQ(rowClasses(*again->tableView(), 2)[2], "OrderETicketCell");
    EXPECT_TRUE(again->tableView()->isScrollEnabled());
    ASSERT_TRUE(selectRow(again->tableView(), 2, 2));
    picker = std::dynamic_pointer_cast<SelectETicketVC>(again->childViewControllers().back());
    ASSERT_TRUE(tap(findButton("返回", picker->view())));
    // The picker's back sends no update.
    EXPECT_EQ(server.requestCount("update_prepay_movie"), 2u);
    EXPECT_TRUE(again->tableView()->isScrollEnabled());
}

// The picker shows the navigation bar over the confirmation. While it is open the bar's back
// only closes the picker (a fresh seat order is not cancelled); once it has gone, whichever way,
// the confirmation is whole again: no bar, one back control, the buy bar at the bottom.
TEST_F(OrderPayTest, ThePickerLeavesNoNavigationBarOverTheConfirmation) {
    struct Case {
        const char* name;
        bool markFirst;
        const char* pickerButton;  // none: the navigation bar's back
        bool applies;
    };
    const Case cases[] = {
        {"Done without a mark", false, "确定", false},
        {"the picker's back", true, "返回", false},
        {"the bar's back", true, nullptr, false},
        {"Done with a coupon", true, "确定", true},
    };
    // Both answers succeed, so neither would leave a trace except through the request counts
    // checked below.
    server.answer("update_prepay_movie", json{{"status", 0}});
    server.answer("cancel_prepay_movie", json{{"status", 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // cancelOrderOnExit is set, so any exit path that cancels would show in the cancel count.
        auto pay = openOrder(movieRecord(), true);
        ASSERT_TRUE(selectRow(pay->tableView(), 2, 2));
        ASSERT_FALSE(pay->childViewControllers().empty());
        auto picker =
            std::dynamic_pointer_cast<SelectETicketVC>(pay->childViewControllers().back());
        ASSERT_TRUE(picker);
        if (c.markFirst) {
            // Marks the first ticket so that the backs are checked with a selection pending.
            ASSERT_TRUE(selectRow(picker->tView.lock(), 0));
        }
        const auto sent = server.requestCount("order_info");
        if (c.pickerButton) {
            ASSERT_TRUE(tap(findButton(c.pickerButton, picker->view())));
        } else {
            ASSERT_TRUE(tapNavigationBack());
        }
        // Drops the picker reference before the transitions, so the picker can go away completely.
        picker.reset();
        finishTransitions();
        if (c.applies) {
            // Only the applying case refreshes the order.
            ASSERT_TRUE(waitForAnswer("order_info", sent + 1));
        }

        EXPECT_EQ(visible<OrderPayVC>(), pay);
        EXPECT_TRUE(pay->childViewControllers().empty());
        EXPECT_EQ(server.requestCount("cancel_prepay_movie"), 0u);
        EXPECT_TRUE(pay->tableView()->isScrollEnabled());
        EXPECT_FALSE(navigationBar());
        // Walks the window's outline: no navigation bar anywhere, and exactly one back button, the
        // head's.
        const auto outline = sim::ScreenOutline::of(window());
        int backs = 0;
        for (const auto& item : outline.items()) {
            EXPECT_FALSE(std::dynamic_pointer_cast<ui::NavigationBar>(item.view)) << item.line;
            backs += item.kind == sim::ScreenOutline::Kind::Button && item.text == "返回";
        }
        EXPECT_EQ(backs, 1) << outline.text();
        const gfx::Rect screen = window()->bounds();
        // The screen fills the window again, with the buy bar's bottom edge on the window's bottom
        // edge.
        EXPECT_EQ(pay->view()->convertRect(pay->view()->bounds(), nullptr), screen);
        auto bar = pay->uiBuyView.lock();
        const gfx::Rect buyBar = bar->convertRect(bar->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(buyBar.maxY(), screen.maxY()) << "the buy bar at the bottom";
        EXPECT_TRUE(hasText("立即支付"));

        // The head's back still leaves (and cancels the fresh order).
        ASSERT_TRUE(tap(cell<OrderHeadCell>(*pay, 0, 0)->uiBackBtn.lock()));
        // The head's back sends one cancel for the fresh order, and the screen then closes.
        ASSERT_TRUE(waitForAnswer("cancel_prepay_movie", 1));
        EXPECT_EQ(server.requestCount("cancel_prepay_movie"), 1u) << "only the head's back cancels";
        pumpUntil([&] { return visible<OrderPayVC>() == nullptr; }, 5);
        finishTransitions();
        EXPECT_EQ(visible<OrderPayVC>(), nullptr);
        // Clears the request log so each case counts from zero.
        server.clearRequests();
    }
}

// A payment time beyond reason is a missing one: nothing to count down, nothing to pay.
TEST_F(OrderPayTest, AHugeTimeoutReadsAsMissing) {
    // A timeout of 1e308 is treated as no timeout: the order is not editable, the buy bar is
    // hidden and the timer shows 00:00.
    auto pay = openOrder(movieRecord(1e308));
    ASSERT_TRUE(pay);
    EXPECT_FALSE(pay->orderEditable);
    EXPECT_TRUE(pay->uiBuyView.lock()->isHidden());
    EXPECT_EQ(cell<OrderHeadCell>(*pay, 0, 0)->uiTimer.lock()->text(), "00:00");
}

TEST_F(OrderPayTest, AnOrderWhoseTimeRanOutIsShownReadOnly) {
    // A paid type with timeout 0 gives a read-only order.
    auto record = movieRecord(0);
    record["paytype"] = "微信支付";
    getComObj()->curOrderInfo = record;
    server.answer("order_info", json{{"status", 0}, {"data", record}});
    auto pay = open<OrderPayVC>("OrderPayVC");
    // The buy bar is hidden before order_info answers, because the record read at open already
    // marks the order as paid.
    EXPECT_TRUE(pay->uiBuyView.lock()->isHidden()) << "hidden at once for a paid type";
    ASSERT_TRUE(waitForAnswer("order_info"));
    EXPECT_FALSE(pay->orderEditable);
    EXPECT_TRUE(pay->uiBuyView.lock()->isHidden());
    EXPECT_FALSE(pay->uiPhone.lock()->isUserInteractionEnabled());
    // The coupon row shows the zero saving and opens no picker.
    EXPECT_EQ(cell<OrderTextCell>(*pay, 2, 2)->uiValue.lock()->text(), "-￥0");
    ASSERT_TRUE(selectRow(pay->tableView(), 2, 2));
    EXPECT_TRUE(pay->childViewControllers().empty());
    EXPECT_FALSE(choosePayType(*pay, 2));
    // The touch is ignored, so the pay type stays at Alipay, 3.
    EXPECT_EQ(pay->payType, 3) << "the pay buttons ignore touches";

    // A record that looked paid but answers with time left becomes payable.
    auto open2 = movieRecord(300);
    // curOrderInfo still holds the paid record, so the second screen also opens with the buy bar
    // hidden.
    getComObj()->curOrderInfo = record;
    auto slow = testsupport::StubServer::Answer::json({{"status", 0}, {"data", open2}});
    // The half-second delay keeps the answer away until after the hidden-bar check.
    slow.delay = 0.5;
    server.answer("order_info", slow);
    auto again = open<OrderPayVC>("OrderPayVC");
    EXPECT_TRUE(again->uiBuyView.lock()->isHidden());
    ASSERT_TRUE(waitForAnswer("order_info", 2));
    // The answer with time left makes the order editable and shows the buy bar.
    EXPECT_TRUE(again->orderEditable);
    EXPECT_FALSE(again->uiBuyView.lock()->isHidden());
}

}  // namespace
