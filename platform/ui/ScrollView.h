#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {

// A view whose bounds origin (the content offset) moves over a larger content.
class ScrollView : public View {
  public:
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {});

    const gfx::Size& contentSize() const { return contentSize_; }
    // An offset past the end of smaller content moves back to the end.
    void setContentSize(const gfx::Size& size);
    gfx::Point contentOffset() const { return bounds().origin; }
    // Tells the delegate didScroll when the offset changes; an animated change also tells it
    // didEndScrollingAnimation after the animation.
    void setContentOffset(gfx::Point offset, bool animated = false);
    const gfx::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& inset);
    // The offsets the content rests between (with the inset), without bouncing.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool value) { scrollsToTop_ = value; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Further listeners told the same calls before the delegate (a refresh control listens so).
    void addObserver(const std::weak_ptr<ScrollViewDelegate>& observer);
    void removeObserver(const ScrollViewDelegate* observer);

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // A user's drag that lets go at `offset` (beyond the edges only when the view bounces):
    // willBeginDragging, didScroll, didEndDragging; then, when the content must settle (out of
    // its range, or paging), it settles back with didScroll and didEndDecelerating.
    // Nothing happens when scrolling is disabled.
    void simulateDrag(gfx::Point offset);
    // A drag by a distance from the current offset.
    void simulateDragBy(double dx, double dy);

  protected:
    explicit ScrollView(const gfx::Rect& frame);
    // After every change of the content offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}

  private:
    void moveContent(gfx::Point offset);
    void clampToContent();
    void notify(const std::function<void(ScrollViewDelegate&)>& call);
    gfx::Point restingOffset(gfx::Point offset) const;

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;
    std::shared_ptr<foundation::Timer> scrollAnimation_;
};

}  // namespace ui
