/*
 * Tests the electronic-ticket picker shown over a table screen. The fixture stores an order with
 * four ticket entries, pushes a host table screen and opens the picker with two callbacks: one
 * records each handed-over entry and the other counts runs of the cancel block. The helpers walk
 * the picker's table through its weak view pointer, reading each row's name label or finding the
 * row that shows the selected image. The tests cover showing the picker as a child panel,
 * filtering the tabs by entry type, marking and handing over an entry, clearing the mark on a tab
 * switch, and each path that cancels.
 */
#include <gtest/gtest.h>

#include "common/ComObj.h"
#include "order/SelectETicketVC.h"
#include "order/TicketSelectedCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewController.h"
#include "tests/harness/AppHarness.h"

namespace {

using nlohmann::json;

// The picker over a table screen on the main stack, as the order confirmation shows it.
class SelectETicketTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        launch();
        // The type values mix numbers and strings. The discount tab is expected to list d1 (0) and
        // d2 ("0") in that order, the exchange tab only x1 ("1"), and o1, with type 2, is in
        // neither tab.
        getComObj()->curOrderInfo = {
            {"id", "M1"},
            {"seat", {"1排1座"}},
            {"ticket",
             {{{"type", 0}, {"id", "d1"}, {"name", "满50减10"}, {"expire", "2026-12-31"}},
              {{"type", "1"}, {"id", "x1"}, {"name", "观影兑换券"}, {"expire", "2027-01-31"}},
              {{"type", "0"}, {"id", "d2"}, {"name", "立减5元"}, {"expire", "2026-12-25"}},
              {{"type", 2}, {"id", "o1"}, {"name", "其他"}, {"expire", "2026-12-01"}}}}};
        host = ui::TableViewController::create();
        // The host is pushed without animation and the transitions are finished, so it is the
        // settled top screen before the picker is shown over it.
        mainNav()->pushViewController(host, false);
        finishTransitions();
    }

    std::shared_ptr<SelectETicketVC> showPicker() {
        // Both callbacks capture the fixture, so each test can tell which of the two ran and with
        // what entry.
        auto picker = SelectETicketVC::showInVC(
            *host, [this](const json& entry) { chosen.push_back(entry); }, [this] { ++cancels; });
        // Settling lets the appearance calls run; the first test depends on them to create the
        // underline view.
        settle();
        return picker;
    }
    std::vector<std::string> names(const SelectETicketVC& picker) const {
        std::vector<std::string> shown;
        // tView is weak, so the helpers work only while the picker still holds its table.
        auto table = picker.tView.lock();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<TicketSelectedCell>(
                table->cellForRowAtIndexPath({0, row}));
            // A row whose cell is not a TicketSelectedCell shows as "?", so a wrong cell type
            // fails the comparison instead of crashing.
            shown.push_back(cell ? cell->uiName.lock()->text() : "?");
        }
        return shown;
    }
    int markedRow(const SelectETicketVC& picker) const {
        auto table = picker.tView.lock();
        int marked = -1;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<TicketSelectedCell>(
                table->cellForRowAtIndexPath({0, row}));
            // The last row showing the selected image wins, and -1 means no row shows it.
            if (cell && cell->uiSelectedImg.lock()->image() == gfx::Image::named("单选_选择"))
                marked = row;
        }
        return marked;
    }

    std::shared_ptr<ui::TableViewController> host;
    std::vector<json> chosen;
    int cancels = 0;
};

TEST_F(SelectETicketTest, ShowsOverTheHostAsAChildPanelThatReceivesAppearanceCalls) {
    // The host table is scrolled before showing, so the frame check compares against the host
    // view's bounds after scrolling.
    host->tableView()->setContentOffset({0, 120});
    auto picker = showPicker();
    EXPECT_EQ(picker->parentViewController(), host);
    EXPECT_EQ(picker->view()->superview(), host->view());
    EXPECT_EQ(picker->view()->frame(), host->view()->bounds());
    EXPECT_TRUE(picker->isVisible());
    auto insp = picker->uiInspView.lock();
    ASSERT_TRUE(insp) << "the underline is made as the panel appears";
    auto discount = picker->uiDiscountBtn.lock();
    // The underline sits under the discount button at y 38 and is 2 high, with the button's x and
    // width.
    EXPECT_EQ(insp->frame(), gfx::Rect(discount->frame().x(), 38, discount->frame().width(), 2));
    EXPECT_TRUE(hasText("[满50减10]"));
    EXPECT_TRUE(hasText("有效期至 2026-12-31"));
}

TEST_F(SelectETicketTest, TabsListTheirOwnTypeAndTheUnderlineFollows) {
    auto picker = showPicker();
    EXPECT_EQ(names(*picker), (std::vector<std::string>{"[满50减10]", "[立减5元]"}));
    ASSERT_TRUE(tap(picker->uiExchgBtn.lock()));
    EXPECT_EQ(names(*picker), (std::vector<std::string>{"[观影兑换券]"}));
    auto insp = picker->uiInspView.lock();
    ASSERT_TRUE(insp);
    // A tab switch animates the underline over 0.2 s, so advancing 0.25 s passes the end and the
    // frame read next is final.
    EXPECT_TRUE(insp->isAnimating());
    EXPECT_DOUBLE_EQ(insp->animationDuration(), 0.2);
    advance(0.25);
    EXPECT_EQ(insp->frame().x(), picker->uiExchgBtn.lock()->frame().x());
    ASSERT_TRUE(tap(picker->uiDiscountBtn.lock()));
    EXPECT_EQ(names(*picker).size(), 2u);
}

TEST_F(SelectETicketTest, DoneHandsOverTheMarkedEntryAndRemovesThePicker) {
    auto picker = showPicker();
    // The weak copy shows whether the picker is freed once Done removes it.
    std::weak_ptr<SelectETicketVC> weak = picker;
    auto table = picker->tView.lock();
    EXPECT_EQ(markedRow(*picker), -1);
    ASSERT_TRUE(selectRow(table, 1));
    EXPECT_EQ(markedRow(*picker), 1);
    // Tapping the marked row a second time does not toggle the mark off.
    ASSERT_TRUE(selectRow(table, 1));
    EXPECT_EQ(markedRow(*picker), 1) << "tapping the marked row keeps it";
    // The test drops its own strong references first, so the expired check at the end shows that
    // nothing else keeps the picker alive.
    picker.reset();
    table.reset();
    ASSERT_TRUE(tapText("确定"));
    ASSERT_EQ(chosen.size(), 1u);
    // Row 1 of the discount tab is d2, the second of d1 and d2.
    EXPECT_EQ(chosen[0]["id"], "d2");
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(host->childViewControllers().empty());
    EXPECT_FALSE(hasText("确定"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(SelectETicketTest, ASwitchOfTabClearsTheMark) {
    // Marked row 1 of the discounts, then the vouchers (one entry): Done hands over nothing.
    auto picker = showPicker();
    ASSERT_TRUE(selectRow(picker->tView.lock(), 1));
    ASSERT_TRUE(tap(picker->uiExchgBtn.lock()));
    EXPECT_EQ(picker->selectedTicket, -1);
    EXPECT_EQ(markedRow(*picker), -1);
    // With no mark, Done runs the cancel block and hands over nothing.
    ASSERT_TRUE(tapText("确定"));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(cancels, 1);

    // A voucher marked after the switch is handed over.
    picker = showPicker();
    ASSERT_TRUE(tap(picker->uiExchgBtn.lock()));
    ASSERT_TRUE(selectRow(picker->tView.lock(), 0));
    ASSERT_TRUE(tapText("确定"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["id"], "x1");
}

TEST_F(SelectETicketTest, BackAndDoneWithoutAMarkRunOnlyTheCancelBlock) {
    struct Case {
        const char* button;
        bool markFirst;
    };
    // Back cancels whether or not a row is marked. Done cancels only when no row is marked.
    const Case cases[] = {{"返回", false}, {"返回", true}, {"确定", false}};
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.markFirst ? " after a mark" : ""));
        auto picker = showPicker();
        if (c.markFirst) {
            ASSERT_TRUE(selectRow(picker->tView.lock(), 0));
        }
        // The reference is released before the tap so that removing the panel can free it.
        picker.reset();
        ASSERT_TRUE(tapText(c.button));
        EXPECT_EQ(cancels, ++expected);
        EXPECT_TRUE(chosen.empty());
        EXPECT_TRUE(host->childViewControllers().empty());
    }
}

TEST_F(SelectETicketTest, AnOrderWithoutCouponsHasEmptyTabs) {
    // This order has no "ticket" key at all, so both tabs are empty and Done cancels.
    getComObj()->curOrderInfo = {{"id", "P1"}};
    auto picker = showPicker();
    EXPECT_TRUE(names(*picker).empty());
    ASSERT_TRUE(tap(picker->uiExchgBtn.lock()));
    EXPECT_TRUE(names(*picker).empty());
    ASSERT_TRUE(tapText("确定"));
    EXPECT_EQ(cancels, 1);
}

}  // namespace
