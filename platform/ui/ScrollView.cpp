/*
 * Moves a scroll view's content by shifting its bounds origin, and relays each movement and each
 * drag phase to its listeners. Every offset change goes through moveContent, which sets the
 * bounds, runs the contentOffsetDidChange hook and then sends didScroll; notify calls the
 * observers first and the delegate last. simulateDrag sends willBeginDragging, didScroll and
 * didEndDragging, then settles the content on the resting offset given by the inset, the content
 * size and paging. An animated offset change moves the content at once and only delays
 * didEndScrollingAnimation with a timer on the main run loop.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
constexpr double kScrollAnimationDuration = 0.3;
}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {}

std::shared_ptr<ScrollView> ScrollView::create(const gfx::Rect& frame) {
    return std::shared_ptr<ScrollView>(new ScrollView(frame));
}

void ScrollView::setContentSize(const gfx::Size& size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    setNeedsLayout();
    clampToContent();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    contentInset_ = inset;
    clampToContent();
}

void ScrollView::clampToContent() {
    // Content that shrank under the offset would leave the view showing nothing.
    gfx::Point offset = contentOffset(), high = maximumContentOffset();
    // Only the upper bound is applied, so an offset pulled above the minimum stays. Content 500
    // high in a frame 300 high, with no inset, has a maximum y of 200, so an offset of 350 becomes
    // 200.
    moveContent({std::min(offset.x, high.x), std::min(offset.y, high.y)});
}

gfx::Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    gfx::Point low = minimumContentOffset();
    // The maximum never falls below the minimum. Content 200 high in a frame 300 high, with a top
    // inset of 60, gives a minimum y of -60, and 200 - 300 = -100 is raised to -60.
    return {std::max(low.x, contentSize_.width + contentInset_.right - frame().width()),
            std::max(low.y, contentSize_.height + contentInset_.bottom - frame().height())};
}

gfx::Point ScrollView::restingOffset(gfx::Point offset) const {
    gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    // Paging snaps to the nearest whole page before clamping. With a frame 320 wide, x 500 rounds
    // 1.5625 to 2 and becomes 640. A zero-sized frame is skipped to avoid dividing by zero.
    if (pagingEnabled_) {
        if (frame().width() > 0)
            offset.x = std::round(offset.x / frame().width()) * frame().width();
        if (frame().height() > 0)
            offset.y = std::round(offset.y / frame().height()) * frame().height();
    }
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    // An unchanged offset returns here, so it starts no timer and sends no
    // didEndScrollingAnimation.
    if (offset == contentOffset())
        return;
    moveContent(offset);
    if (!animated)
        return;
    // A new animation cancels the pending one, so only the latest one reports its end.
    if (scrollAnimation_)
        scrollAnimation_->invalidate();
    // The timer holds only a weak reference. If the view is gone when the timer fires, nothing is
    // sent.
    std::weak_ptr<View> weak = weak_from_this();
    scrollAnimation_ = foundation::RunLoop::main().scheduleTimer(
        kScrollAnimationDuration, false, [weak](foundation::Timer&) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self)
                return;
            // Clearing the timer before notifying lets a delegate start another animation without
            // that new timer being cleared right after.
            self->scrollAnimation_.reset();
            self->notify([&](ScrollViewDelegate& d) { d.didEndScrollingAnimation(*self); });
        });
}

void ScrollView::moveContent(gfx::Point offset) {
    if (offset == contentOffset())
        return;
    // The bounds origin is the content offset. The bounds keep the frame's size.
    setBounds({offset, frame().size});
    contentOffsetDidChange();
    notify([this](ScrollViewDelegate& d) { d.didScroll(*this); });
}

void ScrollView::addObserver(const std::weak_ptr<ScrollViewDelegate>& observer) {
    // Expired listeners and listeners already in the list are ignored. Duplicates are found by
    // comparing the locked pointers.
    auto o = observer.lock();
    if (!o)
        return;
    for (auto& w : observers_) {
        if (w.lock() == o)
            return;
    }
    observers_.push_back(observer);
}

void ScrollView::removeObserver(const ScrollViewDelegate* observer) {
    // Removing one listener also drops every expired entry.
    std::erase_if(observers_, [observer](const std::weak_ptr<ScrollViewDelegate>& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

void ScrollView::notify(const std::function<void(ScrollViewDelegate&)>& call) {
    // keep holds the view alive if a listener releases the last reference. Iterating a copy lets
    // listeners add or remove observers during the call.
    auto keep = shared_from_this();
    auto list = observers_;
    for (auto& w : list) {
        if (auto o = w.lock())
            call(*o);
    }
    if (auto d = delegate())
        call(*d);
}

void ScrollView::simulateDrag(gfx::Point offset) {
    // With scrolling disabled, no callback is sent at all.
    if (!scrollEnabled_)
        return;
    auto keep = shared_from_this();
    dragging_ = true;
    notify([this](ScrollViewDelegate& d) { d.willBeginDragging(*this); });
    // Without bouncing, the drag is clamped to the range, so it needs settling only for paging.
    if (!bounces_) {
        gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
        offset = {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
    }
    moveContent(offset);
    // settle is true when the release point is not a resting offset: past an edge, or between
    // pages.
    bool settle = !(restingOffset(contentOffset()) == contentOffset());
    notify([this, settle](ScrollViewDelegate& d) { d.didEndDragging(*this, settle); });
    dragging_ = false;
    // A listener may have changed the inset (a refresh control holding the content down).
    gfx::Point rest = restingOffset(contentOffset());
    // The content also settles when a listener's change has made the current offset no longer a
    // resting one.
    if (!settle && rest == contentOffset())
        return;
    // decelerating_ is true during this move, so didScroll listeners can tell settling apart from
    // dragging.
    decelerating_ = true;
    notify([this](ScrollViewDelegate& d) { d.willBeginDecelerating(*this); });
    moveContent(rest);
    decelerating_ = false;
    notify([this](ScrollViewDelegate& d) { d.didEndDecelerating(*this); });
}

void ScrollView::simulateDragBy(double dx, double dy) {
    gfx::Point o = contentOffset();
    simulateDrag({o.x + dx, o.y + dy});
}

}  // namespace ui
