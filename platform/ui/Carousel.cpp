/*
 * Shows a looping row of item views around a fractional scroll offset that is measured in items.
 * reloadData asks the data source for the item count and the visible count and recycles every
 * view. layoutItems then gives a view to each index within reach of the centre, reusing detached
 * views, and reports each one's distance to the delegate. Scrolling moves offset_ either directly
 * or through a repeating timer that eases it to a whole item and then reports the centred item.
 * Indexes start at lowestIndex, so index 0 sits in the middle of the loop.
 */
#include "platform/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
constexpr double kScrollDuration = 0.4;
constexpr double kFrameInterval = 1.0 / 30;
}  // namespace

Carousel::Carousel(const gfx::Rect& frame) : View(frame) {}

// Invalidating the timer stops further ticks once the carousel is gone.
Carousel::~Carousel() {
    if (animation_)
        animation_->invalidate();
}

std::shared_ptr<Carousel> Carousel::create(const gfx::Rect& frame) {
    return std::shared_ptr<Carousel>(new Carousel(frame));
}

// An explicit width wins; otherwise the frame is shared among the visible items, so 300 wide with
// 3 visible gives 100.
double Carousel::itemWidth() const {
    if (itemWidth_ > 0)
        return itemWidth_;
    return visibleCount_ > 0 ? frame().width() / visibleCount_ : frame().width();
}

// Centres the index range on zero: 5 items give -2..2, and 4 items give -1..2.
int Carousel::lowestIndex() const {
    return -((count_ - 1) / 2);
}

// With 5 items (low -2), index 3 gives ((5 % 5) + 5) % 5 = 0, minus 2 = -2, and index -3 gives
// ((-1 % 5) + 5) % 5 = 4, minus 2 = 2; adding count_ before the second modulo keeps negative
// remainders in range.
int Carousel::wrappedIndex(int index) const {
    if (count_ <= 0)
        return 0;
    int low = lowestIndex();
    int m = ((index - low) % count_ + count_) % count_;
    return m + low;
}

// Folds an offset into [low - 0.5, low - 0.5 + count). With 5 items, 3.2 becomes 3.2 - 5 *
// floor(5.7 / 5) = -1.8.
double Carousel::wrappedOffset(double offset) const {
    if (count_ <= 0)
        return 0;
    double low = lowestIndex() - 0.5;
    return offset - count_ * std::floor((offset - low) / count_);
}

int Carousel::currentItemIndex() const {
    return wrappedIndex(static_cast<int>(std::lround(offset_)));
}

void Carousel::reloadData() {
    // Keeps the carousel alive while the data source callbacks run.
    auto keep = shared_from_this();
    if (animation_) {
        animation_->invalidate();
        animation_.reset();
    }
    recycleAll();
    auto source = dataSource();
    // A negative count becomes 0; the visible count is at least 1 with a source and 0 without one.
    count_ = source ? std::max(0, source->numberOfItemsInCarousel(*this)) : 0;
    visibleCount_ = source ? std::max(1, source->numberOfVisibleItemsInCarousel(*this)) : 0;
    // Snaps the offset to a whole item and wraps it into the range of the new count.
    offset_ = wrappedOffset(std::round(offset_));
    layoutItems(Direction::None);
}

void Carousel::recycleAll() {
    // The views are moved out first, so views_ is already empty while they are detached.
    auto views = std::move(views_);
    views_.clear();
    for (auto& [index, view] : views) {
        view->removeFromSuperview();
        reusable_.push_back(view);
    }
}

void Carousel::layoutItems(Direction direction) {
    auto source = dataSource();
    // inLayout_ stops re-entry when a callback made during layout leads back here.
    if (!source || count_ == 0 || inLayout_)
        return;
    auto keep = shared_from_this();
    inLayout_ = true;

    // Places within half the visible count (and half an item) of the centre, nearest first,
    // each item once even when the loop is shorter than the screen.
    double reach = visibleCount_ / 2.0 + 0.5;
    std::vector<std::pair<double, int>> places;  // distance from the centre, index
    // With offset 0 and 3 visible, reach is 2 and p runs over -1, 0 and 1. With only 2 items
    // (indexes 0 and 1), places -1 and 1 both wrap to index 1; the stable sort puts nearer places
    // first, and emplace keeps the first distance it sees.
    for (int p = static_cast<int>(std::floor(offset_ - reach)) + 1; p < offset_ + reach; ++p) {
        places.push_back({p - offset_, wrappedIndex(p)});
    }
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first) < std::abs(b.first);
    });
    std::map<int, double> wanted;
    for (auto& [distance, index] : places)
        wanted.emplace(index, distance);

    // Views for indexes no longer wanted are detached and kept for reuse.
    for (auto it = views_.begin(); it != views_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        reusable_.push_back(it->second);
        it = views_.erase(it);
    }

    double width = itemWidth();
    double centre = bounds().width() / 2;
    auto delegate = this->delegate();
    for (auto& [index, distance] : wanted) {
        // operator[] creates an empty slot for a newly wanted index, which is filled below.
        auto& view = views_[index];
        if (!view) {
            std::shared_ptr<View> reuse;
            if (!reusable_.empty()) {
                reuse = reusable_.back();
                reusable_.pop_back();
            }
            view = source->viewForItemAtIndex(*this, index, reuse);
            // A source that returns no view gets a blank one, so every wanted index has a view.
            if (!view)
                view = View::create();
            addSubview(view);
        }
        gfx::Rect f = view->frame();
        // Only x changes: the view is centred at centre + distance * width and keeps its own size
        // and y. With bounds 300 and width 100, distance -1 centres the view at 50.
        view->setFrame({centre + distance * width - f.width() / 2, f.y(), f.width(), f.height()});
        if (delegate)
            delegate->carouselItemProgress(*this, *view, distance, direction);
    }
    inLayout_ = false;
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    if (count_ == 0)
        return;
    if (animation_) {
        animation_->invalidate();
        animation_.reset();
    }
    double delta = wrappedIndex(index) - offset_;
    // The shortest way round the loop.
    delta -= count_ * std::round(delta / count_);
    if (!animated) {
        Direction direction = delta > 0   ? Direction::Forward
                              : delta < 0 ? Direction::Backward
                                          : Direction::None;
        offset_ = wrappedOffset(offset_ + delta);
        layoutItems(direction);
        return;
    }
    // The animated target may lie outside the wrapped range; the last tick wraps it.
    animateTo(offset_ + delta);
}

void Carousel::animateTo(double target) {
    double start = offset_;
    double startTime = foundation::RunLoop::main().clock().monotonic();
    Direction direction = target > start   ? Direction::Forward
                          : target < start ? Direction::Backward
                                           : Direction::None;
    // The step holds only a weak reference, so a pending timer does not keep the carousel alive.
    std::weak_ptr<View> weak = weak_from_this();
    auto step = [weak, start, target, startTime, direction](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<Carousel>(weak.lock());
        if (!self)
            return;
        double t = (foundation::RunLoop::main().clock().monotonic() - startTime) / kScrollDuration;
        bool done = t >= 1;
        // Eases out quadratically: at t = 0.5 the eased value is 0.75.
        double eased = done ? 1 : 1 - (1 - t) * (1 - t);
        self->offset_ = start + (target - start) * eased;
        if (done) {
            timer.invalidate();
            self->animation_.reset();
            // The final offset is snapped and wrapped before the last layout, so currentItemIndex
            // reads the settled item.
            self->offset_ = self->wrappedOffset(std::round(target));
        }
        self->layoutItems(direction);
        if (done) {
            if (auto d = self->delegate()) {
                d->carouselDidEndScrollingAtIndex(*self, self->currentItemIndex());
            }
        }
    };
    // Both callers invalidate any earlier timer before they come here.
    animation_ = foundation::RunLoop::main().scheduleTimer(kFrameInterval, true, weak, step);
}

std::shared_ptr<View> Carousel::itemViewAtIndex(int index) const {
    auto it = views_.find(wrappedIndex(index));
    return it == views_.end() ? nullptr : it->second;
}

std::vector<int> Carousel::indexesForVisibleItems() const {
    std::vector<int> indexes;
    // The indexes come in ascending map order, not in screen order.
    for (auto& [index, view] : views_)
        indexes.push_back(index);
    return indexes;
}

void Carousel::simulateSwipe(double items) {
    if (count_ == 0)
        return;
    if (animation_) {
        animation_->invalidate();
        animation_.reset();
    }
    offset_ += items;
    // Lays the items out at the swiped offset first, then eases to the nearest whole item.
    layoutItems(items > 0 ? Direction::Forward : items < 0 ? Direction::Backward : Direction::None);
    animateTo(std::round(offset_));
}

void Carousel::boundsDidChange() {
    View::boundsDidChange();
    // New bounds move the centre, so the items are placed again.
    layoutItems(Direction::None);
}

}  // namespace ui
