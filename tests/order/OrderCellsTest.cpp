/*
 * Tests the order cell classes on the fixture's table: the name-to-class lookup for nib loading
 * and heights, cell reuse on reload, and how cells fill their labels and inputs from JSON or the
 * common object. The delivery-type cell is checked for its button images, its underline animation
 * and its tag callback. The head cell is checked for its labels and its countdown, which runs on
 * the manual clock. The countdown must keep one timer per filled head cell without holding the
 * cell alive.
 */
#include <gtest/gtest.h>

#include "order/OrderAddressCell.h"
#include "order/OrderETicketCell.h"
#include "order/OrderHeadCell.h"
#include "order/OrderLongTextCell.h"
#include "order/OrderNameInputCell.h"
#include "order/OrderPhoneInputCell.h"
#include "order/OrderSendTypeCell.h"
#include "order/OrderTextCell.h"
#include "order/OrderTitleCell.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "tests/order/OrderCellsFixture.h"

namespace {

using nlohmann::json;

// Every known class name must map to a nib cell whose reuse identifier equals the name, and to a
// fixed height when no data is given.
TEST_F(OrderCellsTest, EachClassComesFromTheNibWithItsIdentifierAndHeight) {
    struct Case {
        const char* type;
        double height;
    };
    const Case cases[] = {
        {"OrderHeadCell", 230},         {"OrderTitleCell", 36},      {"OrderSendTypeCell", 70},
        {"OrderNameInputCell", 44},     {"OrderPhoneInputCell", 44}, {"OrderAddressCell", 60},
        {"OrderAddressSelectCell", 44}, {"OrderTextCell", 44},       {"OrderETicketCell", 44},
        {"OrderDovrelPayCell", 44},     {"OrderWeChatPayCell", 44},  {"OrderAlipayPayCell", 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(orderCellHeight(c.type, *table, nullptr), c.height);
        auto cell = orderCellFromXIB(c.type, *table);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.type);
    }
    // Unknown names fall back to a height of 44 but load no cell.
    EXPECT_EQ(orderCellHeight("SomethingElse", *table, nullptr), 44);
    EXPECT_EQ(orderCellFromXIB("SomethingElse", *table), nullptr);
}

// A cell class whose name the nib does not hold, used to show that the lookup fails by returning
// null.
class Stranger : public OrderCell<Stranger> {
  public:
    static constexpr const char* kClassName = "Stranger";
    static constexpr double kHeight = 10;
};

TEST_F(OrderCellsTest, LoadOrderCellFindsNothingForAClassTheNibDoesNotHold) {
    // Both the free function and the class's own loader give null rather than some default cell.
    EXPECT_EQ(loadOrderCell<Stranger>(), nullptr);
    EXPECT_EQ(Stranger::cellFromXIB(*table), nullptr);
    // A class the nib does hold still loads, so the nulls above come from the name alone.
    EXPECT_TRUE(loadOrderCell<OrderTitleCell>());
}

TEST_F(OrderCellsTest, ATableHandsBackItsFreeCellsInsteadOfLoadingTheNibAgain) {
    auto first = show<OrderTitleCell>({"OrderTitleCell"});
    ASSERT_TRUE(first);
    // The second reload must hand out the same object, which shows the table reused its free cell.
    table->reloadData();
    EXPECT_EQ(cellAt<OrderTitleCell>(0), first);
}

TEST_F(OrderCellsTest, TheCouponRowCountsEveryEntry) {
    struct Case {
        json tickets;
        const char* shown;
    };
    // The count ignores each entry's type, and a null value counts as zero, the same as an empty
    // array.
    const Case cases[] = {
        {json::array({{{"type", 0}}, {{"type", 1}}, {{"type", 2}}}), "3张可用"},
        {json::array(), "0张可用"},
        {nullptr, "0张可用"},
    };
    for (const auto& c : cases) {
        // A fresh cell per case, so no text carries over from an earlier case.
        auto cell = OrderETicketCell::cellFromXIB(*table);
        ASSERT_TRUE(cell);
        cell->assginData(*table, c.tickets);
        EXPECT_EQ(cell->uiValue.lock()->text(), c.shown);
    }
}

TEST_F(OrderCellsTest, TheAddressCellShowsNamePhoneAndAddress) {
    auto cell = OrderAddressCell::cellFromXIB(*table);
    ASSERT_TRUE(cell);
    cell->assginData(*table, {{"id", "7"},
                              {"name", "王小二"},
                              {"tel", 13800001227},
                              {"addr", "上海市徐汇区漕溪北路1号"}});
    EXPECT_EQ(cell->uiName.lock()->text(), "王小二");
    // The phone arrives as a JSON number and must show as its plain digits.
    EXPECT_EQ(cell->uiPhone.lock()->text(), "13800001227");
    EXPECT_EQ(cell->uiAddr.lock()->text(), "上海市徐汇区漕溪北路1号");
    // An empty object clears the name instead of keeping the previous text.
    cell->assginData(*table, json::object());
    EXPECT_EQ(cell->uiName.lock()->text(), "");
}

TEST_F(OrderCellsTest, TheLongTextRowIsAsHighAsItsMeasuredTextPlus24) {
    const std::string text = "人民大舞台售票处\n上海大剧院售票处\n东方艺术中心售票处";
    // Measured with the 14-point system font at the table width less 16, the width the cell is
    // expected to wrap at.
    const double measured =
        gfx::TextMeasure::boundingRect(text, gfx::Font::systemFont(14), {375 - 16, 2000})
            .size.height;
    // Ensures the three lines really take more than two and a half line heights, so the +24 check
    // cannot pass on a single-line height.
    EXPECT_GT(measured, 2.5 * gfx::TextMeasure::lineHeight(gfx::Font::systemFont(14)));
    EXPECT_DOUBLE_EQ(OrderLongTextCell::calcHeight(*table, text), measured + 24);
    EXPECT_DOUBLE_EQ(orderCellHeight("OrderLongTextCell", *table, text), measured + 24);

    // Data is set before showing, so the table's height query for row 0 receives the text.
    rows->data = {text};
    auto cell = show<OrderLongTextCell>({"OrderLongTextCell"});
    ASSERT_TRUE(cell);
    cell->assginData(*table, text);
    EXPECT_EQ(cell->uiValue.lock()->text(), text);
    // The frame the table gave the cell must equal the calculated height, which ties the
    // delegate's height to the shown cell.
    EXPECT_DOUBLE_EQ(cell->frame().height(), measured + 24);
}

TEST_F(OrderCellsTest, InputCellsArePrefilledOnlyWhenReused) {
    getComObj()->curOrderInfo = {{"username", "王小二"}};
    getComObj()->userInfo = {{"mobile", "13800001227"}};
    rows->types = {"OrderNameInputCell", "OrderPhoneInputCell"};
    table->reloadData();
    auto name = cellAt<OrderNameInputCell>(0);
    auto phone = cellAt<OrderPhoneInputCell>(1);
    ASSERT_TRUE(name && phone);
    // On the first reload the cells keep the nib's empty text, even though the common object
    // already holds values.
    EXPECT_EQ(name->uiInput.lock()->text(), "") << "a new cell is as the nib has it";
    EXPECT_EQ(phone->uiInput.lock()->text(), "");

    // Typed text marks the cells, so the next step shows that the reload overwrote it.
    name->uiInput.lock()->setText("typed");
    phone->uiInput.lock()->setText("139");
    // On reuse the cells are refilled: the name from username in curOrderInfo, and the phone from
    // mobile in userInfo.
    table->reloadData();
    ASSERT_EQ(cellAt<OrderNameInputCell>(0), name);
    EXPECT_EQ(name->uiInput.lock()->text(), "王小二");
    EXPECT_EQ(phone->uiInput.lock()->text(), "13800001227");

    // With the key gone or userInfo null, the reused cells are cleared instead of keeping old
    // values.
    getComObj()->curOrderInfo = json::object();
    getComObj()->userInfo = nullptr;
    table->reloadData();
    EXPECT_EQ(name->uiInput.lock()->text(), "");
    EXPECT_EQ(phone->uiInput.lock()->text(), "");
}

// Delivery type.

class SendTypeTest : public OrderCellsTest {
  protected:
    static std::shared_ptr<gfx::Image> image(const char* name) { return gfx::Image::named(name); }
    // Reads the three buttons' normal-state images in order, so one comparison shows which button
    // is the orange one.
    static std::vector<std::shared_ptr<gfx::Image>> images(const OrderSendTypeCell& cell) {
        return {cell.uiBtn1.lock()->imageForState(ui::ControlState::Normal),
                cell.uiBtn2.lock()->imageForState(ui::ControlState::Normal),
                cell.uiBtn3.lock()->imageForState(ui::ControlState::Normal)};
    }
};

TEST_F(SendTypeTest, ANewCellShowsExpressChosenWithoutCallingBack) {
    std::vector<int> reported;
    // The callback is set inside configure, before show returns, so any report made during the
    // first fill would be caught.
    rows->configure = [&](ui::TableViewCell& cell, int) {
        static_cast<OrderSendTypeCell&>(cell).handleSendTypeChange = [&](int tag) {
            reported.push_back(tag);
        };
    };
    auto cell = show<OrderSendTypeCell>({"OrderSendTypeCell"});
    ASSERT_TRUE(cell);
    EXPECT_EQ(images(*cell),
              (std::vector{image("配送_快递_橙"), image("配送_自取_灰"), image("配送_电子票_灰")}));
    // The first button is the active one on a new cell.
    EXPECT_EQ(cell->actBtn.lock(), cell->uiBtn1.lock());
    auto insp = cell->uiInsp.lock();
    ASSERT_TRUE(insp);
    EXPECT_EQ(insp->superview(), cell->contentView());
    // The underline is a child of the content view at y 68 with a height of 2, which puts it at
    // the bottom of the 70-point row.
    EXPECT_EQ(insp->frame().y(), 68);
    EXPECT_EQ(insp->frame().height(), 2);
    // Filling a new cell reports nothing, so no listener is told about the default choice.
    EXPECT_TRUE(reported.empty());
}

TEST_F(SendTypeTest, ATouchTurnsItsButtonOrangeSlidesTheUnderlineAndReportsTheTag) {
    std::vector<int> reported;
    auto cell = show<OrderSendTypeCell>({"OrderSendTypeCell"});
    ASSERT_TRUE(cell);
    cell->handleSendTypeChange = [&](int tag) { reported.push_back(tag); };
    // Advancing first lets anything scheduled during setup run before the touch.
    advance(1);

    auto pickup = cell->uiBtn2.lock();
    pickup->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Touching the pickup button reports tag 1 once.
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(images(*cell),
              (std::vector{image("配送_快递_灰"), image("配送_自取_橙"), image("配送_电子票_灰")}));
    auto insp = cell->uiInsp.lock();
    EXPECT_TRUE(insp->isAnimating());
    // The underline moves in a 0.2-second animation; advancing 0.25 seconds lets it finish.
    EXPECT_DOUBLE_EQ(insp->animationDuration(), 0.2);
    advance(0.25);
    // It ends under the touched button, with the same x and width, still at y 68 and 2 high.
    EXPECT_EQ(insp->frame(), gfx::Rect(pickup->frame().x(), 68, pickup->frame().width(), 2));

    // A reused cell keeps the last choice.
    table->reloadData();
    ASSERT_EQ(cellAt<OrderSendTypeCell>(0), cell);
    // The active button survives the reload, so refilling does not reset the choice to the first
    // button.
    EXPECT_EQ(cell->actBtn.lock(), pickup);
}

// Head cell and its countdown.

class HeadCellTest : public OrderCellsTest {
  protected:
    void SetUp() override {
        OrderCellsTest::SetUp();
        // Timers already scheduled by the fixture are counted once, and later checks compare
        // against this base.
        baseTimers = liveTimers();
    }
    // Timers still scheduled once the loop has let go of stopped ones.
    static std::size_t liveTimers() {
        foundation::RunLoop::main().runDue();
        return foundation::RunLoop::main().timerCount();
    }
    std::shared_ptr<OrderHeadCell> showHead(int type = 0) {
        // The type is captured by value, so the fill chosen here applies to every later reload
        // that uses this configure.
        rows->configure = [type](ui::TableViewCell& cell, int) {
            auto& head = static_cast<OrderHeadCell&>(cell);
            // Type 0 fills the movie form; any other value fills the performance form.
            if (type == 0)
                head.assginDataFromMovice();
            else
                head.assginDataFromPlay();
        };
        return show<OrderHeadCell>({"OrderHeadCell"});
    }
    std::string timerText(const OrderHeadCell& cell) const { return cell.uiTimer.lock()->text(); }

    std::size_t baseTimers = 0;
};

TEST_F(HeadCellTest, MovieAndPerformanceFormsFillTheLabels) {
    getComObj()->curOrderInfo = {
        {"title", "星际穿越"},          {"cinemaname", "和平影都"}, {"info", "12月20日 19:30 IMAX"},
        {"seat", {"5排6座", "5排7座"}}, {"place", "大剧院"},        {"timeout", 600}};
    auto cell = showHead(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->uiLabel1.lock()->text(), "星际穿越");
    EXPECT_EQ(cell->uiLabel2.lock()->text(), "和平影都");
    EXPECT_EQ(cell->uiLabel3.lock()->text(), "12月20日 19:30 IMAX");
    // The seat array is joined with single spaces.
    EXPECT_EQ(cell->uiLabel4.lock()->text(), "5排6座 5排7座");
    EXPECT_DOUBLE_EQ(cell->uiBackImgBlur.lock()->blurRadius(), 20);
    EXPECT_EQ(cell->uiBackImgBlur.lock()->tintColor(), gfx::Color::white(0.11, 0.73));

    // The performance form shows the place and leaves the seat label empty, even though the record
    // has seats.
    cell = showHead(1);
    EXPECT_EQ(cell->uiLabel2.lock()->text(), "大剧院");
    EXPECT_EQ(cell->uiLabel4.lock()->text(), "");

    // With an empty record the title label becomes empty rather than keeping the previous fill.
    getComObj()->curOrderInfo = json::object();
    cell = showHead(1);
    EXPECT_EQ(cell->uiLabel1.lock()->text(), "");
}

TEST_F(HeadCellTest, TheCountdownRunsFromTwoMinutesToZeroAndStaysThere) {
    // The timeout is given as text and is still read as 120 seconds.
    getComObj()->curOrderInfo = {{"title", "t"}, {"timeout", "120"}};
    auto cell = showHead();
    ASSERT_TRUE(cell);
    EXPECT_EQ(timerText(*cell), "02:00") << "shown before the first second";
    advance(1);
    // Each clock second counts down by one, shown as minutes and seconds with two digits each.
    EXPECT_EQ(timerText(*cell), "01:59");
    advance(59);
    EXPECT_EQ(timerText(*cell), "01:00");
    advance(60);
    // At 120 seconds in total the reading reaches 00:00.
    EXPECT_EQ(timerText(*cell), "00:00");
    advance(5);
    // Five seconds past zero it stays at 00:00 rather than going negative.
    EXPECT_EQ(timerText(*cell), "00:00");
}

TEST_F(HeadCellTest, CountdownReadings) {
    struct Case {
        json timeout;
        const char* now;
        const char* later;  // one second on
    };
    const Case cases[] = {
        {125, "02:05", "02:04"},
        {3600, "60:00", "59:59"},
        {0, "00:00", "00:00"},
        {-30, "00:00", "00:00"},
        {nullptr, "00:00", "00:00"},
        // Beyond any payment time: as a missing one.
        {1e308, "00:00", "00:00"},
        {"99999999999999999999", "00:00", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout.dump());
        getComObj()->curOrderInfo = json::object();
        // A null case leaves the key out instead of storing a null.
        if (!c.timeout.is_null())
            getComObj()->curOrderInfo["timeout"] = c.timeout;
        // A cell made directly, outside the table, still starts its countdown when filled.
        auto cell = OrderHeadCell::create();
        cell->assginDataFromPlay();
        EXPECT_EQ(timerText(*cell), c.now);
        advance(1);
        EXPECT_EQ(timerText(*cell), c.later);
    }
}

TEST_F(HeadCellTest, RefillingKeepsTheFirstCountdown) {
    getComObj()->curOrderInfo = {{"timeout", 125}};
    auto cell = showHead();
    // Five seconds take 125 down to 120.
    advance(5);
    getComObj()->curOrderInfo = {{"timeout", 900}};
    table->reloadData();
    ASSERT_EQ(cellAt<OrderHeadCell>(0), cell);
    // After the refill with 900 the reading is 02:00, which is 125 minus 5: the first countdown
    // went on and the new timeout was ignored.
    EXPECT_EQ(timerText(*cell), "02:00");
}

TEST_F(HeadCellTest, OneTimerPerShownHeadCellHoweverOftenTheTableReloads) {
    getComObj()->curOrderInfo = {{"timeout", 300}};
    auto cell = showHead();
    ASSERT_TRUE(cell);
    // Filling the head cell adds exactly one timer to the base.
    EXPECT_EQ(liveTimers(), baseTimers + 1);
    // Fifty reloads refill the same reused cell while the clock moves 5 seconds in total, and none
    // of them may add a timer.
    for (int i = 0; i < 50; ++i) {
        table->reloadData();
        advance(0.1);
    }
    EXPECT_EQ(liveTimers(), baseTimers + 1);

    // Reused for another row kind: the timer stops with the head row.
    rows->configure = nullptr;
    // With configure cleared, this reload fills nothing and hands the head cell out for a title
    // row.
    rows->types = {"OrderTitleCell"};
    table->reloadData();
    EXPECT_EQ(liveTimers(), baseTimers) << "a cell off the table counts nothing down";
    rows->types = {"OrderHeadCell"};
    table->reloadData();
    EXPECT_EQ(cellAt<OrderHeadCell>(0), cell);
    EXPECT_EQ(liveTimers(), baseTimers) << "handed out again without a fill: no timer";

    // A weak reference watches the cell without keeping it alive, so the check below can test
    // whether the timer keeps it.
    std::weak_ptr<OrderHeadCell> weak = cell;
    rows->configure = [](ui::TableViewCell& c, int) {
        static_cast<OrderHeadCell&>(c).assginDataFromPlay();
    };
    table->reloadData();
    EXPECT_EQ(liveTimers(), baseTimers + 1);
    cell.reset();
    // Dropping both the test's pointer and the table leaves the timer as the only thing that could
    // still hold the cell.
    table.reset();
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the cell alive";
    // Once the cell is gone, the next tick lets the loop drop its timer, which brings the count
    // back to the base.
    advance(1);
    EXPECT_EQ(liveTimers(), baseTimers);
}

}  // namespace
