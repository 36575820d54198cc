/*
 * Tests for a wrapping carousel whose item indexes run over a range centred on zero. Posters acts
 * as both data source and delegate and records the indexes it was asked for, how many views it
 * made, how many reused views it was offered, the rest positions, the last scroll direction and
 * each view's progress. A reused view's tag is set to its item index, so progress is keyed by item
 * index, negative indexes included. SetUp installs a manual clock, so scroll animations move only
 * when the test calls advance. TearDown restores the default run loop so no timer survives into
 * the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Carousel.h"

using ui::Carousel;
using Direction = ui::CarouselDelegate::Direction;

namespace {

class Posters : public ui::CarouselDataSource, public ui::CarouselDelegate {
  public:
    // With the default odd count of 999, wrapped indexes run symmetrically from -499 to 499.
    int count = 999;
    int visible = 3;
    std::vector<int> asked;
    int reusedOffers = 0;
    int viewsMade = 0;
    std::vector<int> rests;
    // The keys are tags, and viewForItemAtIndex sets each view's tag to its item index, so a key
    // is an item index and can be negative.
    std::map<int, double> progress;  // by view tag
    Direction lastDirection = Direction::None;

    int numberOfItemsInCarousel(Carousel&) override { return count; }
    int numberOfVisibleItemsInCarousel(Carousel&) override { return visible; }
    // Counts a passed-in view as a reuse offer and otherwise makes a new 60x80 view. In both cases
    // the view is re-tagged with the new index.
    std::shared_ptr<ui::View> viewForItemAtIndex(Carousel&, int index,
                                                 std::shared_ptr<ui::View> reuse) override {
        asked.push_back(index);
        if (reuse) {
            ++reusedOffers;
        } else {
            reuse = ui::View::create({0, 0, 60, 80});
            ++viewsMade;
        }
        reuse->setTag(index);
        return reuse;
    }
    void carouselItemProgress(Carousel&, ui::View& view, double p, Direction d) override {
        progress[view.tag()] = p;
        lastDirection = d;
    }
    void carouselDidEndScrollingAtIndex(Carousel&, int index) override { rests.push_back(index); }
};

class CarouselTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        // The carousel is 300 points wide; with three visible items each slot is 100 points.
        carousel = Carousel::create({0, 0, 300, 100});
        carousel->setDataSource(posters);
        carousel->setDelegate(posters);
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    std::shared_ptr<Posters> posters = std::make_shared<Posters>();
    std::shared_ptr<Carousel> carousel;
};

// The expected values trace the wrap rule. With 999 items, 500 becomes 500-999 = -499 and -500
// becomes 499. With an even count of 4 the range is -1..2, so -2 maps to 2 and 3 or 7 map to -1.
// With one item every index maps to 0.
TEST_F(CarouselTest, IndexesWrapIntoARangeAroundZero) {
    struct Case {
        int count, index, wrapped;
    };
    for (auto c : std::vector<Case>{{999, -1, -1},
                                    {999, 499, 499},
                                    {999, 500, -499},
                                    {999, -500, 499},
                                    {999, 999, 0},
                                    {999, -1998, 0},
                                    {4, -1, -1},
                                    {4, -2, 2},
                                    {4, 3, -1},
                                    {4, 7, -1},
                                    {1, -5, 0}}) {
        posters->count = c.count;
        // wrappedIndex uses the count read by the last reload, so each case must reload after
        // changing the count.
        carousel->reloadData();
        EXPECT_EQ(carousel->wrappedIndex(c.index), c.wrapped) << c.index << " of " << c.count;
    }
}

// After a reload the items are centred on item 0 and one slot of 100 apart: item 0 at x=150 and
// item -1 at x=50. Each item's progress is its distance in items from the current one.
TEST_F(CarouselTest, ReloadAsksForTheVisibleViewsIncludingNegativeIndexes) {
    carousel->reloadData();
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{-1, 0, 1}));
    // Centred at the middle of the width, one item width (300 / 3) apart.
    EXPECT_EQ(carousel->itemViewAtIndex(0)->center().x, 150);
    EXPECT_EQ(carousel->itemViewAtIndex(-1)->center().x, 50);
    EXPECT_EQ(posters->progress[-1], -1);
    EXPECT_EQ(posters->progress[0], 0);
    EXPECT_EQ(posters->progress[1], 1);
}

// With fewer items than visible slots, each item is shown once instead of repeating around the
// loop.
TEST_F(CarouselTest, AShortLoopShowsEachItemOnce) {
    posters->count = 2;
    posters->visible = 3;
    carousel->reloadData();
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{0, 1}));
}

// Three views are made at reload. Moving back by one makes item 1 leave the screen, and its view
// is the one offered again for item -2, so no fourth view is made.
TEST_F(CarouselTest, ScrollWithoutAnimationMovesAtOnceAndDoesNotReportRest) {
    carousel->reloadData();
    carousel->scrollToItemAtIndex(-1, false);
    EXPECT_EQ(carousel->currentItemIndex(), -1);
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{-2, -1, 0}));
    EXPECT_EQ(posters->lastDirection, Direction::Backward);
    EXPECT_TRUE(posters->rests.empty());
    // Item 1 left the screen and its view was offered for item -2.
    EXPECT_EQ(posters->viewsMade, 3);
    EXPECT_EQ(posters->reusedOffers, 1);
}

// From 499, the target -499 is one step forward, because 499+1 = 500 wraps to -499. So the
// animation goes forward, and after 0.2 s the raw offset is still between 499 and 500. It wraps
// only at rest, where 499 becomes the neighbour before -499.
TEST_F(CarouselTest, AnimatedScrollTakesTheShortWayRoundAndComesToRest) {
    carousel->reloadData();
    carousel->scrollToItemAtIndex(499, false);
    carousel->scrollToItemAtIndex(-499, true);  // one step forward across the seam
    EXPECT_TRUE(carousel->isScrolling());
    EXPECT_TRUE(posters->rests.empty());
    foundation::RunLoop::main().advance(0.2);
    EXPECT_GT(carousel->scrollOffset(), 499);
    EXPECT_LT(carousel->scrollOffset(), 500);
    EXPECT_EQ(posters->lastDirection, Direction::Forward);
    // At a total of 0.7 s the animation has ended, and the rest is reported exactly once.
    foundation::RunLoop::main().advance(0.5);
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(posters->rests, (std::vector<int>{-499}));
    EXPECT_EQ(carousel->currentItemIndex(), -499);
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{-499, -498, 499}));
}

// A swipe of -1.3 items immediately puts item 0 at progress 0 - (-1.3) = 1.3. The carousel then
// settles on the nearest whole item, -1, and reports it once.
TEST_F(CarouselTest, SwipeSettlesOnTheNearestItem) {
    carousel->reloadData();
    carousel->simulateSwipe(-1.3);
    EXPECT_EQ(posters->progress[0], 1.3);
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(posters->rests, (std::vector<int>{-1}));
    EXPECT_EQ(posters->progress[-1], 0);
}

// With no items, scrolling and swiping do nothing and no rest is reported.
TEST_F(CarouselTest, NoItemsNoViews) {
    posters->count = 0;
    carousel->reloadData();
    EXPECT_TRUE(carousel->indexesForVisibleItems().empty());
    carousel->scrollToItemAtIndex(3, true);
    carousel->simulateSwipe(2);
    foundation::RunLoop::main().advance(1);
    EXPECT_TRUE(posters->rests.empty());
}

// Destroying the carousel mid-animation must remove its timer: no rest callback reaches the
// delegate and the loop has zero timers left.
TEST_F(CarouselTest, AClosedCarouselStopsItsAnimation) {
    carousel->reloadData();
    carousel->scrollToItemAtIndex(5, true);
    carousel.reset();
    foundation::RunLoop::main().advance(1);
    EXPECT_TRUE(posters->rests.empty());
    EXPECT_EQ(foundation::RunLoop::main().timerCount(), 0u);
}

}  // namespace
