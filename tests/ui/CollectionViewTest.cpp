/*
 * Tests for a collection view using flow layout, checking the computed frames, reloading, reuse of
 * cells, which items are visible, and tap delivery. Plan serves two sections of 3 and 5 items as
 * both data source and delegate, and logs every cell and header or footer it is asked for. Every
 * header is 40 high; the footer is 80 high in section 1 and zero in section 0. SetUp builds a
 * 340x1000 view with 100x30 items, 10 between items, 5 between rows and insets of 10. It registers
 * prototypes and counts every cell made, so the reuse checks can tell new cells from reused ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/CollectionView.h"

using ui::CollectionView;
using ui::CollectionViewCell;
using ui::CollectionViewReusableView;
using ui::IndexPath;

namespace {

// Two sections as the performance screen shows them: a header for each, a footer for the
// second only.
class Plan : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
  public:
    // Item counts per section; the view reads new values only on reloadData.
    std::vector<int> items{3, 5};
    std::vector<std::string> asked;
    std::vector<IndexPath> selected;

    int numberOfSectionsInCollectionView(CollectionView&) override {
        return static_cast<int>(items.size());
    }
    int numberOfItemsInSection(CollectionView&, int section) override { return items[section]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv,
                                                               const IndexPath& ip) override {
        asked.push_back("cell " + std::to_string(ip.section) + "." + std::to_string(ip.item()));
        // "PlanCell" must match the identifier registered in SetUp.
        return cv.dequeueReusableCellWithReuseIdentifier("PlanCell", ip);
    }
    std::shared_ptr<CollectionViewReusableView> viewForSupplementaryElementOfKind(
        CollectionView& cv, const std::string& kind, const IndexPath& ip) override {
        asked.push_back(kind + " " + std::to_string(ip.section));
        // The reuse identifier follows the kind: "Title" for headers and "Summary" for footers,
        // matching the two prototypes registered in SetUp.
        return cv.dequeueReusableSupplementaryViewOfKind(
            kind, kind == CollectionView::elementKindSectionHeader ? "Title" : "Summary", ip);
    }
    gfx::Size referenceSizeForHeaderInSection(CollectionView& cv,
                                              const ui::CollectionViewFlowLayout&, int) override {
        return {cv.frame().width(), 40};
    }
    gfx::Size referenceSizeForFooterInSection(CollectionView& cv,
                                              const ui::CollectionViewFlowLayout&,
                                              int section) override {
        // A zero-height footer in section 0; the layout test expects such a footer never to be
        // asked for.
        return {cv.frame().width(), section == 0 ? 0.0 : 80.0};
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override {
        selected.push_back(ip);
    }
};

class CollectionViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        ui::CollectionViewFlowLayout layout;
        layout.itemSize = {100, 30};
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 5;
        layout.sectionInset = {10, 10, 10, 10};
        cv = CollectionView::create({0, 0, 340, 1000}, layout);
        // Counts every cell the prototype builds, so a cell that is reused instead of built leaves
        // the count unchanged.
        cv->registerPrototype("PlanCell", [this] {
            ++cellsMade;
            return CollectionViewCell::create();
        });
        cv->registerSupplementaryPrototype(CollectionView::elementKindSectionHeader, "Title",
                                           [] { return CollectionViewReusableView::create(); });
        cv->registerSupplementaryPrototype(CollectionView::elementKindSectionFooter, "Summary",
                                           [] { return CollectionViewReusableView::create(); });
        cv->setDataSource(plan);
        cv->setDelegate(plan);
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    std::shared_ptr<Plan> plan = std::make_shared<Plan>();
    std::shared_ptr<CollectionView> cv;
    int cellsMade = 0;
};

// Item x positions are 10, 10+110 = 120 and 230. Section 1's second row starts at 140+30+5 = 175
// and ends at 205; the bottom inset puts the footer at 215, and 215+80 gives a content height of
// 295.
TEST_F(CollectionViewTest, FlowLayoutPlacesHeadersItemsInWrappingRowsAndFooters) {
    cv->reloadData();
    // Width 340 with insets of 10: three items of 100 with 10 between fit in a row.
    EXPECT_EQ(cv->frameForItemAtIndexPath({0, 0}), gfx::Rect(10, 50, 100, 30));
    EXPECT_EQ(cv->frameForItemAtIndexPath({0, 2}), gfx::Rect(230, 50, 100, 30));
    // Section 1 starts after 40 + 10 + 30 + 10 = 90: header, then rows at 140 and 175.
    EXPECT_EQ(
        cv->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, 1)->frame(),
        gfx::Rect(0, 90, 340, 40));
    EXPECT_EQ(cv->frameForItemAtIndexPath({1, 3}), gfx::Rect(10, 175, 100, 30));
    auto footer = cv->supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, 1);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->frame(), gfx::Rect(0, 215, 340, 80));
    EXPECT_EQ(footer->reuseIdentifier(), "Summary");
    EXPECT_EQ(cv->contentSize().height, 295);
    // The empty footer of section 0 is never asked for.
    EXPECT_EQ(std::count(plan->asked.begin(), plan->asked.end(), "footer 0"), 0);
    EXPECT_EQ(std::count(plan->asked.begin(), plan->asked.end(), "footer 1"), 1);
}

// All 8 cells fit in 1000 points at the first reload. After shrinking to 1+2 items, the 3 visible
// items use existing cells, so the count stays 8.
TEST_F(CollectionViewTest, ReloadTakesNewCountsAndReusesViews) {
    cv->reloadData();
    EXPECT_EQ(cellsMade, 8);
    plan->items = {1, 2};
    cv->reloadData();
    EXPECT_EQ(cv->numberOfItemsInSection(1), 2);
    EXPECT_EQ(cellsMade, 8);
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 3u);
}

// After scrolling to 400, rows at 400, 435 and 470 cross the 400..500 band, which is 9 items.
// Added to the 6 first shown, that would be 15 new cells, so a bound of 12 means cells that left
// the screen were reused.
TEST_F(CollectionViewTest, OnlyVisibleItemsAreAskedFor) {
    plan->items = {60};
    cv->setFrame({0, 0, 340, 100});
    cv->reloadData();
    // Header 0..40, inset to 50, rows of 30 every 35: rows at 50 and 85 show.
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 6u);
    cv->setContentOffset({0, 400});
    for (auto& ip : cv->indexPathsForVisibleItems()) {
        gfx::Rect f = cv->frameForItemAtIndexPath(ip);
        EXPECT_TRUE(f.maxY() > 400 && f.minY() < 500);
    }
    EXPECT_LE(cellsMade, 12);
}

// Section 1 has 5 items, so {1, 5} is out of range: the tap returns false and the delegate hears
// only about {1, 4}.
TEST_F(CollectionViewTest, TapTellsTheDelegate) {
    cv->reloadData();
    EXPECT_TRUE(cv->simulateTapOnItem({1, 4}));
    EXPECT_FALSE(cv->simulateTapOnItem({1, 5}));
    EXPECT_EQ(plan->selected, (std::vector<IndexPath>{{1, 4}}));
}

}  // namespace
