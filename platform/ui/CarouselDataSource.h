#pragma once

#include <memory>

namespace ui {

class Carousel;
class View;

// What a looping carousel asks of its screen. An index names a place on the loop and may be
// negative (the places left of item 0); the screen maps it onto its own items.
class CarouselDataSource {
  public:
    virtual ~CarouselDataSource() = default;

    virtual int numberOfItemsInCarousel(Carousel& carousel) = 0;
    virtual int numberOfVisibleItemsInCarousel(Carousel&) { return 3; }
    // `reusingView` is a view that left the screen, or none.
    virtual std::shared_ptr<View> viewForItemAtIndex(Carousel& carousel, int index,
                                                     std::shared_ptr<View> reusingView) = 0;
};

// What a looping carousel tells its screen.
class CarouselDelegate {
  public:
    enum class Direction { None, Forward, Backward };  // towards higher or lower indexes

    virtual ~CarouselDelegate() = default;

    // A view on the screen, its signed distance from the centre in items (positive to the
    // right) and where the carousel is heading; told on every move and after a reload.
    virtual void carouselItemProgress(Carousel&, View&, double /*progress*/, Direction) {}
    // Scrolling (an animated scroll or a user's swipe) came to rest with this index centred.
    virtual void carouselDidEndScrollingAtIndex(Carousel&, int /*index*/) {}
};

}  // namespace ui
