#pragma once

#include <memory>

namespace ui {

class PagingCarousel;
class PagingCarouselPage;

// What an endless paging carousel asks of its screen.
class PagingCarouselDataSource {
  public:
    virtual ~PagingCarouselDataSource() = default;

    virtual int numberOfPagesInCarousel(PagingCarousel& carousel) = 0;
    // The page to show at the index (0 to count - 1); PagingCarousel::dequeueReusablePage
    // gives back a page that left the screen.
    virtual std::shared_ptr<PagingCarouselPage> pageAtIndex(PagingCarousel& carousel,
                                                            int index) = 0;
};

}  // namespace ui
