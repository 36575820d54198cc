/*
 * Tests the play-plan screen, which lists times and prices, opened from a catalogue detail screen
 * through the "playplan" segue. The fixture registers the play scenes, and a plain screen of class
 * OrderPayVC when the storyboard has none. It also sets a user key and answers "order_info" for
 * the confirmation. openFromDetail queues a "play_ticket" answer, sets the current content,
 * performs the segue and waits for the answer. The stub server records each request, so the tests
 * check the query items sent with "play_ticket" and "prepay_play". The tests cover the shown plan,
 * the count and sum rules against stock, oversize prices, the pay request and what follows it, a
 * refused order, and the plans that close the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ComObj.h"
#include "order/OrderPayVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "play/PlayPlanCell.h"
#include "play/PlayPlanVC.h"
#include "play/PlayScenes.h"
#include "tests/harness/AppHarness.h"
#include "tests/harness/StandInScreen.h"

namespace {

using testsupport::StandInScreen;
using testsupport::StubServer;
using Kind = ui::ProgressOverlay::Kind;

// Two times; prices of 12000 cents (10 left), 30000 (2 left) and 50000 (sold out).
nlohmann::json plan() {
    // The prices mix numbers and strings ("30000", "2"), so the screen is expected to read both
    // forms. Prices are in cents: 12000 shows as ￥120.
    return {{"times",
             {{{"id", "t1"}, {"time", "202612191930"}}, {{"id", "t2"}, {"time", "202612201430"}}}},
            {"prices",
             {{{"id", "p1"}, {"price", 12000}, {"stores", 10}},
              {{"id", "p2"}, {"price", "30000"}, {"stores", "2"}},
              {{"id", "p3"}, {"price", 50000}, {"stores", 0}}}}};
}

class PlayPlanTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        launch();
        auto board = ui::Application::shared().storyboard();
        // The play scenes must be registered before the segue is performed, because the segue
        // looks up its destination in this storyboard.
        registerPlayScenes(*board);
        // Until the order confirmation is in the storyboard, a plain screen of its class.
        if (!board->hasScene("OrderPayVC"))
            board->registerScene("OrderPayVC", [] { return StandInScreen::create("OrderPayVC"); });
        // This key reappears as the "key" item of the prepay request.
        getComObj()->setUserKey("K1");
        // The confirmation asks for the order it shows.
        server.answer(
            "order_info",
            {{"status", 0}, {"data", {{"id", "P7"}, {"timeout", 900}, {"paytype", "未支付"}}}});
        // A screen of the catalogue detail's class, for opening the purchase as it does.
        detail = StandInScreen::create("GoodsDetailVC");
        mainNav()->pushViewController(detail, false);
        finishTransitions();
    }

    // What the catalogue detail stores before "playplan", then the transition.
    std::shared_ptr<PlayPlanVC> openFromDetail(const nlohmann::json& answer) {
        server.answer("play_ticket", answer);
        // The content id is the number 207 here, but the plan request is expected to carry it as
        // the string "207".
        getComObj()->curContent = {{"id", 207}, {"type", 1}, {"name", "笑声背后"}};
        detail->performSegueWithIdentifier("playplan", detail);
        finishTransitions();
        // The screen is taken once the push has finished; waiting for the answer afterwards lets
        // the plan load into it.
        auto screen = visible<PlayPlanVC>();
        waitForAnswer("play_ticket");
        return screen;
    }
    std::shared_ptr<PlayPlanVC> openWithPlan() {
        return openFromDetail({{"status", 0}, {"data", plan()}});
    }

    std::shared_ptr<ui::CollectionView> collection() const { return find<ui::CollectionView>(); }
    bool choose(int section, int item) {
        auto view = collection();
        // A missing collection counts as a failed tap. Settling lets the selection's effects on
        // labels and messages run before the caller checks them.
        bool tapped = view && view->simulateTapOnItem(ui::IndexPath::forItem(item, section));
        settle();
        return tapped;
    }
    std::shared_ptr<PlayPlanCell> cell(int section, int item) const {
        auto view = collection();
        return view ? std::dynamic_pointer_cast<PlayPlanCell>(
                          view->cellForItemAtIndexPath(ui::IndexPath::forItem(item, section)))
                    : nullptr;
    }
    std::string cellText(int section, int item) const {
        auto c = cell(section, item);
        // The placeholder text makes a missing cell show up in the failure message rather than
        // crash the test.
        return c && c->uiContent.lock() ? c->uiContent.lock()->text() : "(no cell)";
    }
    std::string labelText(const std::weak_ptr<ui::Label>& weak) const {
        auto label = weak.lock();
        return label ? label->text() : "(no label)";
    }
    std::shared_ptr<StandInScreen> detail;
};

TEST_F(PlayPlanTest, OpenedFromTheDetailItShowsTimesAndPrices) {
    auto screen = openWithPlan();
    ASSERT_TRUE(screen);
    // The plan request carries only the content id.
    EXPECT_EQ(server.lastRequest("play_ticket")->queryItems, (StubServer::Pairs{{"id", "207"}}));
    // The count starts at 1 before any price is chosen.
    EXPECT_EQ(screen->number, 1);
    EXPECT_TRUE(hasText("请选择时间"));
    EXPECT_TRUE(hasText("请选择票价"));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(collection()->numberOfItemsInSection(1), 3);
    // "202612191930" is shown as the date, then the weekday and the time on a second line.
    EXPECT_EQ(cellText(0, 0), "2026-12-19\n星期六 19:30");
    EXPECT_EQ(cellText(1, 0), "￥120");
    EXPECT_EQ(cellText(1, 1), "￥300");
    // A price with no stock (p3, stores 0) gets the grey background; a price in stock gets white
    // with a light border.
    EXPECT_EQ(cell(1, 2)->backgroundColor(), gfx::Color::rgb255(248, 248, 248)) << "sold out";
    EXPECT_EQ(cell(1, 0)->backgroundColor(), gfx::Color::whiteColor());
    EXPECT_EQ(cell(1, 0)->layer().borderColor, gfx::Color::rgb255(240, 240, 240));
    EXPECT_EQ(labelText(screen->uiNumberLabel), "1");
    // The time section has no footer view.
    EXPECT_FALSE(collection()->supplementaryViewForElementKind(
        ui::CollectionView::elementKindSectionFooter, 0));
}

// The user's actions in order, and what the count, the sum and the messages show after each.
TEST_F(PlayPlanTest, CountAndSumFollowThePriceAndItsStock) {
    enum Action { Plus, Minus, Price, Time, Pay };
    struct Step {
        Action action;
        int item;
        const char* count;
        const char* sum;
        const char* info;  // "" when none
    };
    // Worked case: at p1 (12000, 10 left) a count of 3 sums to ￥360. Choosing p2 (2 left) leaves
    // the count at 3, which exceeds the stock, so the sum empties and the stock message shows. One
    // minus gives 2 × ￥300 = ￥600.
    const Step steps[] = {
        {Plus, 0, "1", "", "请先选择票价"},
        {Minus, 0, "1", "", "请先选择票价"},
        {Pay, 0, "1", "", "请选择演出时间"},
        {Time, 0, "1", "", ""},
        {Pay, 0, "1", "", "请选择演出票价"},
        {Price, 2, "1", "", ""},  // sold out: not chosen
        {Plus, 0, "1", "", "请先选择票价"},
        {Price, 0, "1", "￥120", ""},
        {Plus, 0, "2", "￥240", ""},
        {Plus, 0, "3", "￥360", ""},
        {Plus, 0, "4", "￥480", ""},
        {Plus, 0, "4", "￥480", ""},  // four at most, silently
        {Minus, 0, "3", "￥360", ""},
        {Price, 1, "3", "", "该票价当前余票不足"},  // two left: no sum until the count fits
        {Plus, 0, "3", "", "该票价当前余票不足"},
        {Pay, 0, "3", "", "该票价当前余票不足"},
        {Minus, 0, "2", "￥600", ""},
        {Plus, 0, "2", "￥600", "该票价当前余票不足"},  // a payable count keeps its sum
        {Minus, 0, "1", "￥300", ""},
        {Minus, 0, "1", "￥300", ""},  // one at least, silently
    };
    auto screen = openWithPlan();
    ASSERT_TRUE(screen);
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // Messages are cleared each step, so the info list holds only what that step raised.
        clearMessages();
        switch (s.action) {
            case Plus:
                ASSERT_TRUE(tap(findButton("+")));
                break;
            case Minus:
                ASSERT_TRUE(tap(findButton("-")));
                break;
            case Price:
                ASSERT_TRUE(choose(1, s.item));
                break;
            case Time:
                ASSERT_TRUE(choose(0, s.item));
                break;
            case Pay:
                ASSERT_TRUE(tapText("立即购买"));
                break;
        }
        EXPECT_EQ(labelText(screen->uiNumberLabel), s.count);
        EXPECT_EQ(labelText(screen->uiSummaryLabel), s.sum);
        // An empty info string in the table stands for no message at all.
        EXPECT_EQ(infos(), std::string(s.info).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{s.info});
        // No step sends an order, not even the pay taps, because each of them lacks a time, a
        // price or enough stock.
        EXPECT_EQ(server.requestCount("prepay_play"), 0u);
    }
    // The chosen cells are blue with white text.
    EXPECT_EQ(cell(0, 0)->backgroundColor(), gfx::Color::rgb255(36, 188, 255));
    EXPECT_EQ(cell(1, 1)->backgroundColor(), gfx::Color::rgb255(36, 188, 255));
    EXPECT_EQ(cell(1, 1)->uiContent.lock()->textColor(), gfx::Color::whiteColor());
    // Unchosen cells keep their dark text colour.
    EXPECT_EQ(cell(1, 0)->uiContent.lock()->textColor(), gfx::Color::rgb255(88, 81, 83));
}

// A price beyond any amount reads as a missing one: its cell and every count's sum show ￥0,
// never a wrapped number.
TEST_F(PlayPlanTest, AHugePriceReadsAsMissing) {
    auto huge = plan();
    // Both a double of 1e300 and a twenty-digit string exceed any integer amount; each is expected
    // to read as 0.
    huge["prices"][0]["price"] = 1e300;
    huge["prices"][1]["price"] = "99999999999999999999";
    auto screen = openFromDetail({{"status", 0}, {"data", huge}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(cellText(1, 0), "￥0");
    EXPECT_EQ(cellText(1, 1), "￥0");
    ASSERT_TRUE(choose(0, 0));
    ASSERT_TRUE(choose(1, 0));
    // Three taps take the count from 1 to 4; four times a price of 0 still sums to ￥0.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tap(findButton("+")));
    EXPECT_EQ(labelText(screen->uiNumberLabel), "4");
    EXPECT_EQ(labelText(screen->uiSummaryLabel), "￥0");
}

TEST_F(PlayPlanTest, PayingSendsTheChosenTimePriceAndTheCountHeld) {
    auto screen = openWithPlan();
    ASSERT_TRUE(choose(0, 1));
    ASSERT_TRUE(choose(1, 0));
    ASSERT_TRUE(tap(findButton("+")));
    ASSERT_TRUE(tap(findButton("+")));
    // The label may say anything; the count held is what is sent.
    screen->uiNumberLabel.lock()->setText("9");
    // The answer is queued before the tap because the request goes out on the tap.
    server.answer("prepay_play", {{"status", 0}, {"data", {{"id", "P7"}, {"timeout", 900}}}});
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(waitForAnswer("prepay_play"));
    auto sent = server.lastRequest("prepay_play");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryItems,
              (StubServer::Pairs{
                  {"id", "207"}, {"time", "t2"}, {"price", "p1"}, {"key", "K1"}, {"count", "3"}}));
    // The order from the prepay answer replaces the current order info before the confirmation
    // opens.
    EXPECT_EQ(getComObj()->curOrderInfo.value("id", ""), "P7");
    auto pay = std::dynamic_pointer_cast<OrderPayVC>(mainNav()->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_FALSE(pay->cancelOrderOnExit) << "leaving the confirmation keeps the order";

    // Back from the confirmation: the choices stay.
    goBack();
    finishTransitions();
    EXPECT_EQ(visible<PlayPlanVC>(), screen);
    EXPECT_EQ(screen->selectedTime, 1u);
    EXPECT_EQ(screen->number, 3);
    EXPECT_EQ(server.requestCount("play_ticket"), 1u);
}

TEST_F(PlayPlanTest, AFailedOrderKeepsTheChoices) {
    auto screen = openWithPlan();
    ASSERT_TRUE(choose(0, 0));
    ASSERT_TRUE(choose(1, 1));
    // A refusal with status -3 shows its "msg" as an info message.
    server.answer("prepay_play", {{"status", -3}, {"msg", "该票价当前余票不足"}});
    clearMessages();
    ASSERT_TRUE(tapText("立即购买"));
    ASSERT_TRUE(waitForAnswer("prepay_play"));
    EXPECT_EQ(infos(), std::vector<std::string>{"该票价当前余票不足"});
    EXPECT_EQ(visible<PlayPlanVC>(), screen);
    EXPECT_EQ(screen->selectedPrice, 1u);
    // The current order is left null after a refusal.
    EXPECT_TRUE(getComObj()->curOrderInfo.is_null());
}

// Without a usable plan the screen says so and leaves.
TEST_F(PlayPlanTest, NoPlanOrAFailureLeavesTheScreen) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
    };
    // The cases are an empty times array, a missing prices key, data that is not an object, a
    // refusal with a message, and a transport failure.
    const Case cases[] = {
        {"no times",
         StubServer::Answer::json(
             {{"status", 0},
              {"data", {{"times", nlohmann::json::array()}, {"prices", plan()["prices"]}}}}),
         "没有排期信息"},
        {"no prices",
         StubServer::Answer::json({{"status", 0}, {"data", {{"times", plan()["times"]}}}}),
         "没有排期信息"},
        {"no dictionary", StubServer::Answer::json({{"status", 0}, {"data", "none"}}),
         "没有排期信息"},
        {"refused", StubServer::Answer::json({{"status", -3}, {"msg", "该演出暂停售票"}}),
         "该演出暂停售票"},
        {"transport", StubServer::Answer::failure(), "网络错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        server.clearRequests();
        server.answer("play_ticket", c.answer);
        // The id is a string this time.
        getComObj()->curContent = {{"id", "222"}, {"type", 1}};
        detail->performSegueWithIdentifier("playplan", detail);
        // Taken at once: the answer may close the screen while the push still runs.
        std::weak_ptr<PlayPlanVC> screen =
            std::dynamic_pointer_cast<PlayPlanVC>(mainNav()->topViewController());
        ASSERT_FALSE(screen.expired());
        ASSERT_TRUE(waitForAnswer("play_ticket"));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        // Each case expects the screen to pop back to the detail.
        EXPECT_EQ(mainNav()->topViewController(), detail);
        // Once popped, nothing else holds the screen.
        EXPECT_TRUE(screen.expired()) << "the screen is freed";
    }
}

}  // namespace
