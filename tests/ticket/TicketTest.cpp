/*
 * Drives the ticket screens against the stub server: the e-ticket list and its detail view for
 * movie and performance tickets, and the my-ticket screen with its discount and voucher tabs and
 * code redemption. Each test sets standing or one-shot answers per server method, opens a screen
 * through the OrderTest helpers, waits for the request and then checks the parameters sent and
 * what cells and labels show. Counts passed to waitForAnswer tell a later call of a method from an
 * earlier one.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/order/OrderFixture.h"
#include "ticket/MyTicketCell.h"
#include "ticket/MyTicketVC.h"
#include "ticket/eTicketCell.h"
#include "ticket/eTicketDetailVC.h"
#include "ticket/eTicketSeatCell.h"
#include "ticket/eTicketVC.h"

namespace {

using nlohmann::json;
using testsupport::StubServer;

// The second row gives type as a string rather than a number, so both forms pass through the list.
json ticketRows() {
    return json::array({{{"id", "M3"},
                         {"type", 0},
                         {"title", "流浪地球"},
                         {"addr", "西藏中路290号"},
                         {"date", "2026-12-18 20:10"},
                         {"count", 2}},
                        {{"id", "P6"},
                         {"type", "1"},
                         {"title", "牡丹亭"},
                         {"addr", "人民大道300号"},
                         {"date", "2026-12-22 19:30"},
                         {"count", 1}}});
}

class ETicketTest : public OrderTest {
  protected:
    // The detail call count is taken before selecting, so the wait is for one call more than
    // before, not for any call.
    std::shared_ptr<eTicketDetailVC> openDetail(int row, const json& detail) {
        server.answer("code_list", json{{"status", 0}, {"data", ticketRows()}});
        server.answer("code_detail", json{{"status", 0}, {"data", detail}});
        auto list = open<eTicketVC>("eTicketVC");
        EXPECT_TRUE(waitForAnswer("code_list"));
        const auto calls = server.requestCount("code_detail");
        EXPECT_TRUE(selectRow(list->tableView(), row));
        // Completes the push before the detail answer is awaited and the visible screen returned.
        finishTransitions();
        EXPECT_TRUE(waitForAnswer("code_detail", calls + 1));
        return visible<eTicketDetailVC>();
    }
};

TEST_F(ETicketTest, TheListShowsEachTicketWithItsCount) {
    server.answer("code_list", json{{"status", 0}, {"data", ticketRows()}});
    auto list = open<eTicketVC>("eTicketVC");
    ASSERT_TRUE(waitForAnswer("code_list"));
    // The list request carries only the key.
    EXPECT_EQ(params(*server.lastRequest("code_list")), (StubPairs{{"key", "K1"}}));
    auto cell =
        std::dynamic_pointer_cast<eTicketCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->uiTitle.lock()->text(), "流浪地球");
    EXPECT_EQ(cell->uiDesc.lock()->text(), "西藏中路290号");
    EXPECT_EQ(cell->uiShowInfo.lock()->text(), "2026-12-18 20:10");
    // The count is shown with a unit suffix, not bare.
    EXPECT_EQ(cell->uiNumber.lock()->text(), "2 张");
}

TEST_F(ETicketTest, AMovieTicketShowsItsCodeAndSeatsAndDialsTheVenue) {
    // isvcode is a number above the 32-bit signed range, checked below to show in full.
    auto detail = openDetail(0, {{"title", "流浪地球"},
                                 {"place", "和平影都"},
                                 {"addr", "西藏中路290号"},
                                 {"date", "2026-12-18 20:10"},
                                 {"isvcode", 3821907465LL},
                                 {"tel", "021-63225252"},
                                 {"seat",
                                  {{{"area", "5号厅"}, {"seat", "8排10座"}, {"price", "45元"}},
                                   {{"area", "5号厅"}, {"seat", "8排11座"}, {"price", "45元"}}}}});
    ASSERT_TRUE(detail);
    EXPECT_EQ(params(*server.lastRequest("code_detail")), (StubPairs{{"key", "K1"}, {"id", "M3"}}));
    // Selecting the row stores its id as the current e-ticket.
    EXPECT_EQ(getComObj()->curETicket["id"], "M3");
    EXPECT_TRUE(detail->isMovie);
    EXPECT_EQ(detail->uiCode.lock()->text(), "3821907465");
    EXPECT_FALSE(detail->uiCode.lock()->isHidden());
    EXPECT_TRUE(detail->playDesc.lock()->isHidden());
    EXPECT_EQ(detail->uiCinema.lock()->text(), "影院详情 (和平影都)");
    EXPECT_EQ(detail->uiBlurView.lock()->blurRadius(), 20);
    auto table = detail->tView.lock();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 1 checks the second seat entry, not merely the first.
    auto seat = std::dynamic_pointer_cast<eTicketSeatCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->uiSeat.lock()->text(), "8排11座");
    EXPECT_EQ(seat->uiPrice.lock()->text(), "45元");
    ASSERT_TRUE(tapText("拨打电话"));
    // The venue's number is opened through the telprompt scheme.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt://021-63225252");
}

TEST_F(ETicketTest, APerformanceTicketShowsItsNoteInsteadOfACode) {
    // Row 1 is the performance ticket; its isvcode is a string and it has no seat key.
    auto detail = openDetail(1, {{"title", "牡丹亭"}, {"place", "上海大剧院"}, {"isvcode", "EP1"}});
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->isMovie);
    EXPECT_TRUE(detail->uiCode.lock()->isHidden());
    EXPECT_TRUE(detail->uiCodeTitle.lock()->isHidden());
    EXPECT_FALSE(detail->playDesc.lock()->isHidden());
    EXPECT_EQ(detail->uiCinema.lock()->text(), "会场详情 (上海大剧院)");
    // Without a seat key the table has no rows.
    EXPECT_EQ(detail->tView.lock()->numberOfRowsInSection(0), 0) << "no seat entries";
}

class MyTicketTest : public OrderTest {
  protected:
    // Prices as a float, as a string and absent, expected below as 7.5, 20 and 0; the first also
    // has two desc lines.
    static json discounts() {
        return json::array({{{"title", "立减7.5元"},
                             {"term", "2026.12.01-2027.01.31"},
                             {"desc", {"全场通用", "不与其他优惠同享"}},
                             {"price", 7.5}},
                            {{"title", "满50减10元"}, {"term", "至2027.03.31"}, {"price", "20"}},
                            {{"title", "无面值"}}});
    }
    static json vouchers() {
        return json::array({{{"title", "电影兑换券"}, {"term", "至2027.06.30"}, {"price", 40}}});
    }
    // Gives "?" when the row is not a MyTicketCell, so a wrong cell fails the comparison rather
    // than crashing.
    std::string value(MyTicketVC& screen, int row) {
        auto cell = std::dynamic_pointer_cast<MyTicketCell>(
            screen.tView.lock()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->uiTitle.lock()->text() : "?";
    }
    int rows(MyTicketVC& screen) { return screen.tView.lock()->numberOfRowsInSection(0); }
};

TEST_F(MyTicketTest, DiscountRowsShowTheirValueToTheCentAndVouchersTheirLabel) {
    server.answer("ticket0", json{{"status", 0}, {"data", discounts()}});
    server.answer("ticket1", json{{"status", 0}, {"data", vouchers()}});
    auto screen = open<MyTicketVC>("MyTicketVC");
    ASSERT_TRUE(waitForAnswer("ticket0"));
    EXPECT_EQ(params(*server.lastRequest("ticket0")), (StubPairs{{"key", "K1"}}));
    ASSERT_EQ(rows(*screen), 3);
    // 7.5 keeps its cents, the string "20" shows without decimals, the missing price shows 0.
    EXPECT_EQ(value(*screen, 0), "￥7.5");
    EXPECT_EQ(value(*screen, 1), "￥20");
    EXPECT_EQ(value(*screen, 2), "￥0");
    // The desc lines are joined with a newline.
    EXPECT_TRUE(hasText("全场通用\n不与其他优惠同享"));
    ASSERT_TRUE(screen->uiInspView.lock());

    ASSERT_TRUE(tap(screen->uiExchgBtn.lock()));
    ASSERT_TRUE(waitForAnswer("ticket1"));
    ASSERT_EQ(rows(*screen), 1);
    // Voucher rows show a fixed label instead of their price.
    EXPECT_EQ(value(*screen, 0), "兑换券");
    // After 0.3 s of animation the indicator has moved under the voucher button.
    advance(0.3);
    EXPECT_EQ(screen->uiInspView.lock()->frame().x(), screen->uiExchgBtn.lock()->frame().x());
}

TEST_F(MyTicketTest, ATabChangeEmptiesTheListWhileItLoadsAndAfterAFailure) {
    server.answer("ticket0", json{{"status", 0}, {"data", discounts()}});
    auto screen = open<MyTicketVC>("MyTicketVC");
    ASSERT_TRUE(waitForAnswer("ticket0"));
    ASSERT_EQ(rows(*screen), 3);

    auto slow = StubServer::Answer::json({{"status", 0}, {"data", vouchers()}});
    // The half-second delay keeps ticket1 pending, so the emptied list is seen before the answer;
    // answerOnce leaves later ticket1 requests to the standing answer.
    slow.delay = 0.5;
    server.answerOnce("ticket1", slow);
    ASSERT_TRUE(tap(screen->uiExchgBtn.lock()));
    EXPECT_EQ(rows(*screen), 0) << "no discount rows under the voucher tab";
    ASSERT_TRUE(waitForAnswer("ticket1"));
    EXPECT_EQ(rows(*screen), 1);

    // A failing status with a message; the list must still empty on the discount tab.
    server.answer("ticket0", json{{"status", -3}, {"msg", "稍后再试"}});
    ASSERT_TRUE(tap(screen->uiDiscountBtn.lock()));
    // Waits for the second ticket0 call, the one this tap made.
    ASSERT_TRUE(waitForAnswer("ticket0", 2));
    EXPECT_EQ(rows(*screen), 0);
    server.answer("ticket1", json{{"status", -3}, {"msg", "稍后再试"}});
    ASSERT_TRUE(tap(screen->uiExchgBtn.lock()));
    ASSERT_TRUE(waitForAnswer("ticket1", 2));
    EXPECT_EQ(rows(*screen), 0);
}

TEST_F(MyTicketTest, AddingACodeRefreshesTheActiveTabOrKeepsTheCodeOnFailure) {
    server.answer("ticket0", json{{"status", 0}, {"data", json::array()}});
    auto screen = open<MyTicketVC>("MyTicketVC");
    ASSERT_TRUE(waitForAnswer("ticket0"));
    auto field = screen->uiCodeInput.lock();

    // With an empty field the tap only shows a prompt and sends nothing.
    clearMessages();
    ASSERT_TRUE(tapText("兑换"));
    EXPECT_EQ(infos(), std::vector<std::string>{"请输入优惠券/礼品卡兑换码"});
    EXPECT_EQ(server.requestCount("add_ticket"), 0u);

    server.answer("add_ticket", json{{"status", -3}, {"msg", "该兑换码已被使用"}});
    typeText(field, "DVUSED5");
    clearMessages();
    ASSERT_TRUE(tapText("兑换"));
    ASSERT_TRUE(waitForAnswer("add_ticket"));
    EXPECT_EQ(infos(), std::vector<std::string>{"该兑换码已被使用"});
    EXPECT_EQ(field->text(), "DVUSED5");
    // A failed add does not reload the active tab and keeps the typed code.
    EXPECT_EQ(server.requestCount("ticket0"), 1u);

    server.answer("add_ticket", json{{"status", 0}});
    server.answer("ticket0", json{{"status", 0}, {"data", discounts()}});
    field->setText("");
    typeText(field, "DVNEW15");
    ASSERT_TRUE(tapText("兑换"));
    // The second ticket0 call, the refresh after a successful add, is what the test waits for.
    ASSERT_TRUE(waitForAnswer("ticket0", 2));
    EXPECT_EQ(params(*server.lastRequest("add_ticket")),
              (StubPairs{{"id", "DVNEW15"}, {"key", "K1"}}));
    // The field is emptied once the code is accepted.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(rows(*screen), 3);
}

}  // namespace
