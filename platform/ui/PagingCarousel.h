#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/PagingCarouselDataSource.h"
#include "platform/ui/PagingCarouselPage.h"
#include "platform/ui/View.h"

namespace ui {

// Pages the width of the carousel, one at a time, endlessly: after the last page comes the
// first. Auto-scroll moves to the next page at an interval, on a timer of the main run loop
// that the carousel owns. A page that leaves the screen waits for reuse.
class PagingCarousel : public View {
  public:
    static constexpr double kPageDuration = 0.3;  // seconds a page takes to slide in

    static std::shared_ptr<PagingCarousel> create(const gfx::Rect& frame = {});
    ~PagingCarousel() override;

    // Held weakly.
    std::shared_ptr<PagingCarouselDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PagingCarouselDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }

    void reloadData();
    int numberOfPages() const { return count_; }
    int currentPage() const { return current_; }
    std::shared_ptr<PagingCarouselPage> currentPageView() const { return shown_; }
    // Shows the page (wrapped into 0 ..< count).
    void scrollToPage(int index, bool animated);
    std::shared_ptr<PagingCarouselPage> dequeueReusablePage();

    double autoScrollInterval() const { return interval_; }
    void setAutoScrollInterval(double seconds);
    // Starting again restarts the interval; there is only ever one timer.
    void startAutoScroll();
    void stopAutoScroll();
    bool isAutoScrolling() const { return timer_ != nullptr; }

    // A user's swipe to the next (forward) or previous page.
    void simulateSwipe(bool forward);

    void boundsDidChange() override;

  protected:
    explicit PagingCarousel(const gfx::Rect& frame);

  private:
    void show(int index, int direction, bool animated);
    void recycle(const std::shared_ptr<PagingCarouselPage>& page);

    std::weak_ptr<PagingCarouselDataSource> dataSource_;
    int count_ = 0;
    int current_ = 0;
    std::shared_ptr<PagingCarouselPage> shown_;
    std::vector<std::shared_ptr<PagingCarouselPage>> reusable_;
    double interval_ = 5;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
