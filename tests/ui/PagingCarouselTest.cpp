/*
 * Tests a paging carousel that gets its page count and pages from a data source and is driven by a
 * manual-clock main run loop, so its timers fire only when a test advances time. The fixture
 * resets the main loop before it wires the data source and resets it again in TearDown, so no
 * timer carries over from one test to the next. Banners records every index it is asked for and
 * counts the pages it had to build because the carousel had no reusable page to hand back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/PagingCarousel.h"

using ui::PagingCarousel;
using ui::PagingCarouselPage;

namespace {

class Banners : public ui::PagingCarouselDataSource {
  public:
    int count = 3;
    int pagesMade = 0;
    std::vector<int> asked;
    int numberOfPagesInCarousel(PagingCarousel&) override { return count; }
    // Builds a new page only when dequeueReusablePage gives none, so pagesMade counts how many
    // pages the carousel needed alive at the same time; the tag marks which index the page now
    // shows.
    std::shared_ptr<PagingCarouselPage> pageAtIndex(PagingCarousel& carousel, int index) override {
        asked.push_back(index);
        auto page = carousel.dequeueReusablePage();
        if (!page) {
            page = PagingCarouselPage::create(carousel.bounds());
            ++pagesMade;
        }
        page->setTag(index);
        return page;
    }
};

class PagingCarouselTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        carousel->setDataSource(banners);
    }
    void TearDown() override { foundation::RunLoop::resetMain(); }

    std::shared_ptr<Banners> banners = std::make_shared<Banners>();
    std::shared_ptr<PagingCarousel> carousel = PagingCarousel::create({0, 0, 320, 120});
};

TEST_F(PagingCarouselTest, AutoScrollMovesOnePagePerIntervalAndWrapsReusingPages) {
    carousel->reloadData();
    EXPECT_EQ(banners->asked, (std::vector<int>{0}));
    carousel->setAutoScrollInterval(2.0);
    carousel->startAutoScroll();
    carousel->startAutoScroll();  // a second start keeps one timer
    auto& loop = foundation::RunLoop::main();
    // With a 2-second interval, 1.9 s falls just short of the first tick and 0.2 s more crosses
    // it, so the page moves from 0 to 1.
    loop.advance(1.9);
    EXPECT_EQ(carousel->currentPage(), 0);
    loop.advance(0.2);
    EXPECT_EQ(carousel->currentPage(), 1);
    // Four more seconds hold two more ticks: 1 to 2, then 2 wraps to 0. This is why the source is
    // asked for 1, 2 and then 0 again.
    loop.advance(4);
    EXPECT_EQ(carousel->currentPage(), 0);
    EXPECT_EQ(banners->asked, (std::vector<int>{0, 1, 2, 0}));
    // Two pages at most: the one shown and the one sliding out.
    EXPECT_EQ(banners->pagesMade, 2);
    EXPECT_EQ(carousel->currentPageView()->frame(), gfx::Rect(0, 0, 320, 120));
    // The page that slid out stays a subview until its slide of kPageDuration has run; after that
    // only the shown page remains.
    loop.advance(PagingCarousel::kPageDuration);  // the page sliding out has left
    EXPECT_EQ(carousel->subviews().size(), 1u);
}

TEST_F(PagingCarouselTest, OnePageDoesNotMoveAndAClosedCarouselStopsItsTimer) {
    banners->count = 1;
    carousel->reloadData();
    carousel->setAutoScrollInterval(2.0);
    carousel->startAutoScroll();
    // Five seconds would hold two ticks, yet a single page asks for nothing beyond the first load.
    foundation::RunLoop::main().advance(5);
    EXPECT_EQ(banners->asked.size(), 1u);
    // The carousel is released while its timer is scheduled, and the timer count then shows that
    // the timer did not outlive it.
    carousel.reset();
    foundation::RunLoop::main().advance(5);
    EXPECT_EQ(foundation::RunLoop::main().timerCount(), 0u);
}

TEST_F(PagingCarouselTest, SwipesWrapBothWaysAndReloadKeepsThePageInRange) {
    carousel->reloadData();
    // Swiping back from page 0 wraps to the last of the three pages, and swiping forward wraps
    // back to 0; scrollToPage(-1) wraps the same way.
    carousel->simulateSwipe(false);
    EXPECT_EQ(carousel->currentPage(), 2);
    carousel->simulateSwipe(true);
    EXPECT_EQ(carousel->currentPage(), 0);
    carousel->scrollToPage(-1, false);
    EXPECT_EQ(carousel->currentPage(), 2);
    banners->count = 2;
    // Page 2 is out of range once only two pages remain, so the reload moves it to 1; with no
    // pages there is no page view at all.
    carousel->reloadData();
    EXPECT_EQ(carousel->currentPage(), 1);
    banners->count = 0;
    carousel->reloadData();
    EXPECT_EQ(carousel->currentPageView(), nullptr);
}

TEST_F(PagingCarouselTest, PagesHaveAnImageViewFillingThem) {
    auto page = PagingCarouselPage::create({0, 0, 320, 120});
    EXPECT_EQ(page->imageView()->superview(), page);
    // The image view is resized with its page, so it covers the page at every size.
    page->setFrame({0, 0, 375, 140});
    EXPECT_EQ(page->imageView()->frame(), gfx::Rect(0, 0, 375, 140));
}

}  // namespace
