/*
 * Shows one data-source page at a time across the carousel's full size and slides between pages.
 * show() places the new page one width to the side given by direction, then moves it to the origin
 * while the old page moves out the other way. The old page is recycled once the slide ends.
 * scrollToPage, swipes and the auto-scroll timer all go through show() with indexes wrapped into
 * the page count, and reloadData redraws without a slide.
 */
#include "platform/ui/PagingCarousel.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace ui {

PagingCarousel::PagingCarousel(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

PagingCarousel::~PagingCarousel() {
    if (timer_)
        timer_->invalidate();
}

std::shared_ptr<PagingCarousel> PagingCarousel::create(const gfx::Rect& frame) {
    return std::shared_ptr<PagingCarousel>(new PagingCarousel(frame));
}

void PagingCarousel::reloadData() {
    auto keep = shared_from_this();
    if (shown_) {
        recycle(shown_);
        shown_.reset();
    }
    auto source = dataSource();
    count_ = source ? std::max(0, source->numberOfPagesInCarousel(*this)) : 0;
    // Keeps the old index within the new range: current 7 with 5 pages becomes 4, and with no
    // pages it is 0.
    current_ = count_ > 0 ? std::clamp(current_, 0, count_ - 1) : 0;
    if (count_ > 0)
        show(current_, 0, false);
}

std::shared_ptr<PagingCarouselPage> PagingCarousel::dequeueReusablePage() {
    if (reusable_.empty())
        return nullptr;
    auto page = reusable_.back();
    reusable_.pop_back();
    return page;
}

void PagingCarousel::recycle(const std::shared_ptr<PagingCarouselPage>& page) {
    // Detaches the page only while it is still this carousel's subview; the find keeps a page from
    // being queued twice.
    if (page->superview().get() == this)
        page->removeFromSuperview();
    if (std::find(reusable_.begin(), reusable_.end(), page) == reusable_.end()) {
        reusable_.push_back(page);
    }
}

void PagingCarousel::scrollToPage(int index, bool animated) {
    if (count_ == 0)
        return;
    // Wraps both ways: index -1 with 5 pages gives ((-1 % 5) + 5) % 5 = 4, and index 7 gives 2.
    int target = ((index % count_) + count_) % count_;
    if (target == current_ && shown_)
        return;
    // Direction follows the index, not the shorter way round: going from page 4 to a wrapped 0
    // slides the new page in from the left.
    show(target, target > current_ ? 1 : -1, animated);
}

void PagingCarousel::show(int index, int direction, bool animated) {
    auto source = dataSource();
    if (!source)
        return;
    auto keep = shared_from_this();
    auto old = shown_;
    current_ = index;
    auto page = source->pageAtIndex(*this, index);
    if (!page)
        page = PagingCarouselPage::create();
    double width = frame().width(), height = frame().height();
    shown_ = page;
    // The data source returned the page already shown, so only its frame is reset and nothing
    // slides.
    if (page == old) {
        page->setFrame({0, 0, width, height});
        return;
    }
    page->setFrame({direction * width, 0, width, height});
    addSubview(page);
    // With no old page, the new page is placed at once, without any slide.
    if (!old) {
        page->setFrame({0, 0, width, height});
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    auto slide = [=] {
        page->setFrame({0, 0, width, height});
        old->setFrame({-direction * width, 0, width, height});
    };
    // Recycles the old page only while the carousel lives, and only if that page was not shown
    // again during the slide.
    auto done = [weak, old](bool) {
        auto self = std::static_pointer_cast<PagingCarousel>(weak.lock());
        if (self && old != self->shown_)
            self->recycle(old);
    };
    if (animated) {
        View::animateWithDuration(kPageDuration, slide, done);
    } else {
        slide();
        done(true);
    }
}

void PagingCarousel::setAutoScrollInterval(double seconds) {
    interval_ = seconds;
    if (timer_)
        startAutoScroll();
}

void PagingCarousel::startAutoScroll() {
    stopAutoScroll();
    if (interval_ <= 0)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().scheduleTimer(
        interval_, true, weak, [weak](foundation::Timer&) {
            // Advances only with two or more pages; from the last page it wraps to page 0, which
            // still slides in from the right.
            auto self = std::static_pointer_cast<PagingCarousel>(weak.lock());
            if (self && self->count_ > 1)
                self->show((self->current_ + 1) % self->count_, 1, true);
        });
}

void PagingCarousel::stopAutoScroll() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void PagingCarousel::simulateSwipe(bool forward) {
    if (count_ < 2)
        return;
    show(((current_ + (forward ? 1 : -1)) % count_ + count_) % count_, forward ? 1 : -1, true);
    // A swipe restarts the auto-scroll interval, as the user's hand paused it.
    if (timer_)
        startAutoScroll();
}

void PagingCarousel::boundsDidChange() {
    View::boundsDidChange();
    if (shown_)
        shown_->setFrame({0, 0, frame().width(), frame().height()});
}

}  // namespace ui
