#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/CarouselDataSource.h"
#include "platform/ui/View.h"

namespace ui {

// A horizontal carousel of views that loops: after the last item comes the first again. The
// indexes of a loop of n items run from -(n-1)/2 to n/2, so item 0 has neighbours on both
// sides; an index outside is wrapped into that range. Only the visible items (and one more
// while moving) have views; a view that leaves is offered back for reuse.
class Carousel : public View {
  public:
    using Direction = CarouselDelegate::Direction;

    static std::shared_ptr<Carousel> create(const gfx::Rect& frame = {});
    ~Carousel() override;

    // Both held weakly.
    std::shared_ptr<CarouselDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CarouselDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }
    std::shared_ptr<CarouselDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CarouselDelegate> delegate) { delegate_ = std::move(delegate); }

    // The distance between item centres; by default the width over the visible count.
    double itemWidth() const;
    void setItemWidth(double width) { itemWidth_ = width; }

    // Reads the counts again and asks for every visible view anew.
    void reloadData();
    int numberOfItems() const { return count_; }
    int numberOfVisibleItems() const { return visibleCount_; }
    // The item index in the loop's range for any index.
    int wrappedIndex(int index) const;

    int currentItemIndex() const;
    double scrollOffset() const { return offset_; }  // in items
    // By the shortest way round the loop. An animated scroll comes to rest through the delegate.
    void scrollToItemAtIndex(int index, bool animated);
    bool isScrolling() const { return animation_ != nullptr; }

    std::shared_ptr<View> itemViewAtIndex(int index) const;
    std::vector<int> indexesForVisibleItems() const;

    // A user's swipe by a distance in items; the carousel then settles on the nearest item.
    void simulateSwipe(double items);

    void boundsDidChange() override;

  protected:
    explicit Carousel(const gfx::Rect& frame);

  private:
    void layoutItems(Direction direction);
    void recycleAll();
    void animateTo(double target);
    double wrappedOffset(double offset) const;
    int lowestIndex() const;

    std::weak_ptr<CarouselDataSource> dataSource_;
    std::weak_ptr<CarouselDelegate> delegate_;
    double itemWidth_ = 0;
    int count_ = 0;
    int visibleCount_ = 0;
    double offset_ = 0;
    std::map<int, std::shared_ptr<View>> views_;  // by index
    std::vector<std::shared_ptr<View>> reusable_;
    std::shared_ptr<foundation::Timer> animation_;
    bool inLayout_ = false;
};

}  // namespace ui
