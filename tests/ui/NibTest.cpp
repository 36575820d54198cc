/*
 * Tests a nib registry in which a name maps to a factory that builds a fresh list of objects on
 * each load. The fixture resets the shared registry and the main run loop, and registers a Cells
 * nib whose factory counts loads, so tests can see when a lookup builds a new copy. The tests
 * cover lookup by the first object of a class or subclass, weak outlets that die with their cell,
 * and a table controller that takes cells from the reuse queue first and from the nib only on a
 * miss, sized to the table width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableViewController.h"

using ui::IndexPath;
using ui::NibRegistry;
using ui::TableView;
using ui::TableViewCell;

namespace {

// Two cell classes of one nib, as an order screen keeps them; the second derives from the first.
class TitleCell : public TableViewCell {
  public:
    // The public factory goes through a protected constructor so that subclasses can pass their
    // own reuse identifier.
    static std::shared_ptr<TitleCell> create() {
        return std::shared_ptr<TitleCell>(new TitleCell("TitleCell"));
    }
    // Outlets are weak because the labels are owned by the cell's content view; they expire when
    // the cell is destroyed.
    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiPrice;

  protected:
    // Every title cell starts 320 by 44, the width its labels are laid out for.
    explicit TitleCell(const std::string& identifier)
        : TableViewCell(identifier, {0, 0, 320, 44}) {}
};

class BigTitleCell : public TitleCell {
  public:
    static std::shared_ptr<BigTitleCell> create() {
        return std::shared_ptr<BigTitleCell>(new BigTitleCell());
    }

  private:
    BigTitleCell() : TitleCell("BigTitleCell") {}
};

class OtherCell : public TableViewCell {
  public:
    static std::shared_ptr<OtherCell> create() {
        return std::shared_ptr<OtherCell>(new OtherCell());
    }

  private:
    OtherCell() : TableViewCell("OtherCell", {0, 0, 320, 44}) {}
};

// The nib: a title cell with its outlets, laid out at 320 wide, then a big title cell.
NibRegistry::Objects buildCellsNib() {
    // big is built first but placed second in the result, so a TitleCell lookup finds the plain
    // title cell before its subclass.
    auto big = BigTitleCell::create();
    auto cell = TitleCell::create();
    auto title = ui::Label::create({15, 0, 200, 44});
    // The title stretches with the cell and the price keeps its right margin. At 375 wide (55
    // extra), the title grows from 200 to 255 wide and the price moves from x 240 to 295.
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto price = ui::Label::create({240, 0, 65, 44});
    price->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(price);
    cell->uiTitle = title;
    cell->uiPrice = price;
    return {cell, big};
}

class NibTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        NibRegistry::resetShared();
        // The factory captures this to count loads; TearDown resets the registry before the
        // fixture is destroyed.
        NibRegistry::shared().registerNib("Cells", [this] {
            ++loads;
            return buildCellsNib();
        });
    }
    void TearDown() override {
        NibRegistry::resetShared();
        foundation::RunLoop::resetMain();
    }
    int loads = 0;
};

TEST_F(NibTest, FirstObjectOfAClassIsTheFirstOfThatClassOrASubclassOrNone) {
    auto& nibs = NibRegistry::shared();
    auto title = nibs.firstObjectOfClass<TitleCell>("Cells");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->reuseIdentifier(), "TitleCell");
    auto big = nibs.firstObjectOfClass<BigTitleCell>("Cells");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->reuseIdentifier(), "BigTitleCell");
    EXPECT_EQ(nibs.firstObjectOfClass<OtherCell>("Cells"), nullptr);
    EXPECT_EQ(loads, 3);  // every lookup loads a fresh copy of the whole nib

    nibs.registerNib("BigOnly", [] { return NibRegistry::Objects{BigTitleCell::create()}; });
    auto sub = nibs.firstObjectOfClass<TitleCell>("BigOnly");  // a subclass counts
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->reuseIdentifier(), "BigTitleCell");

    foundation::LogCapture capture;
    EXPECT_EQ(nibs.firstObjectOfClass<TitleCell>("Missing"), nullptr);
    // A missing nib yields null and writes exactly one log line.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(NibTest, ObjectsComeFreshWithTheirOutletsHeldWeakly) {
    auto first = NibRegistry::shared().loadNibNamed("Cells");
    auto second = NibRegistry::shared().loadNibNamed("Cells");
    ASSERT_EQ(first.size(), 2u);
    // Each load builds new objects, so two loads never share a cell.
    EXPECT_NE(first[0], second[0]);
    auto cell = std::static_pointer_cast<TitleCell>(first[0]);
    std::weak_ptr<TitleCell> weakCell = cell;
    auto title = cell->uiTitle;
    EXPECT_FALSE(title.expired());
    first.clear();
    cell.reset();
    EXPECT_TRUE(weakCell.expired());
    EXPECT_TRUE(title.expired());  // the cell owned the label, not the outlet
}

// A list screen that gives only its rows and cells, taking them as the screens' cellFromXib do.
class TitleList : public ui::TableViewController {
  public:
    static std::shared_ptr<TitleList> create() {
        return std::shared_ptr<TitleList>(new TitleList());
    }
    std::vector<std::string> titles;

    // The section index is ignored; the table reports one section, as the last test also shows.
    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(titles.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                         const IndexPath& ip) override {
        // The reuse queue is tried first; a miss, or a dequeued cell of another class, falls back
        // to a fresh nib load. The cell's uiTitle must still be alive, which holds while the cell
        // owns its labels.
        auto cell = std::dynamic_pointer_cast<TitleCell>(
            table.dequeueReusableCellWithIdentifier("TitleCell"));
        if (!cell)
            cell = NibRegistry::shared().firstObjectOfClass<TitleCell>("Cells");
        cell->uiTitle.lock()->setText(titles[ip.row]);
        return cell;
    }

  private:
    TitleList() = default;
};

TEST_F(NibTest, ADynamicListShowsNibCellsAtTheTableWidthAndReusesThemByClassName) {
    auto list = TitleList::create();
    list->titles = {"一", "二", "三"};
    auto table = list->tableView();
    table->setFrame({0, 0, 375, 88});
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    // Row 1 of 44-point rows sits at y 44 and gets the table's full 375 width.
    auto cell = std::dynamic_pointer_cast<TitleCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->uiTitle.lock()->text(), "二");
    EXPECT_EQ(cell->frame(), gfx::Rect(0, 44, 375, 44));
    EXPECT_EQ(cell->contentView()->frame().width(), 375);
    EXPECT_EQ(cell->uiTitle.lock()->frame(), gfx::Rect(15, 0, 255, 44));
    EXPECT_EQ(cell->uiPrice.lock()->frame(), gfx::Rect(295, 0, 65, 44));

    int loadsBefore = loads;
    table->reloadData();
    EXPECT_EQ(loads, loadsBefore);  // both visible cells came back from the reuse queue
    // Narrowing the table to 320 shrinks the cells, and their labels return to the nib layout,
    // with the price back at x 240.
    table->setFrame({0, 0, 320, 88});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame().width(), 320);
    auto again = std::dynamic_pointer_cast<TitleCell>(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(again->uiPrice.lock()->frame(), gfx::Rect(240, 0, 65, 44));
}

TEST_F(NibTest, ATableControllerWithoutRowsShowsOneEmptySection) {
    // A plain table controller with no overrides still reports one section with zero rows.
    auto list = ui::TableViewController::create();
    auto table = list->tableView();
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

}  // namespace
