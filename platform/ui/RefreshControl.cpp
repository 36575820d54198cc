/*
 * A pull-to-refresh control placed just above its scroll view's content, observing that scroll
 * view while it is the superview. Ending a drag pulled at least the trigger distance past the top
 * starts refreshing and sends ValueChanged. While refreshing, the top content inset grows by the
 * control's height so the control stays in view.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/ui/ScrollView.h"

namespace ui {

RefreshControl::RefreshControl() : Control({0, -kHeight, 320, kHeight}) {}

RefreshControl::~RefreshControl() = default;

std::shared_ptr<RefreshControl> RefreshControl::create() {
    return std::shared_ptr<RefreshControl>(new RefreshControl());
}

std::shared_ptr<ScrollView> RefreshControl::scrollView() const {
    return std::dynamic_pointer_cast<ScrollView>(superview());
}

void RefreshControl::willMoveToSuperview(View* newSuperview) {
    Control::willMoveToSuperview(newSuperview);
    // Takes the added inset back before leaving, so the old scroll view keeps no extra top inset.
    if (auto old = scrollView()) {
        holdContent(false);
        old->removeObserver(this);
    }
}

void RefreshControl::didMoveToSuperview() {
    Control::didMoveToSuperview();
    auto scroll = scrollView();
    if (!scroll)
        return;
    setFrame({0, -kHeight, scroll->frame().width(), kHeight});
    auto self = std::static_pointer_cast<RefreshControl>(shared_from_this());
    // An aliasing pointer shares the control's ownership but points at its ScrollViewDelegate
    // base, and the scroll view gets it only as a weak reference.
    scroll->addObserver(std::weak_ptr<ScrollViewDelegate>(
        std::shared_ptr<ScrollViewDelegate>(self, static_cast<ScrollViewDelegate*>(self.get()))));
    if (refreshing_)
        holdContent(true);
}

void RefreshControl::didEndDragging(ScrollView& scroll, bool) {
    if (!isEnabled() || refreshing_ || isEffectivelyHidden())
        return;
    // Triggers only when the offset y is at or above kTriggerDistance past the minimum, that is, y
    // <= minimum y - kTriggerDistance.
    if (scroll.contentOffset().y > scroll.minimumContentOffset().y - kTriggerDistance)
        return;
    auto keep = shared_from_this();
    beginRefreshing();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void RefreshControl::beginRefreshing() {
    if (refreshing_)
        return;
    refreshing_ = true;
    holdContent(true);
}

void RefreshControl::endRefreshing() {
    if (!refreshing_)
        return;
    refreshing_ = false;
    holdContent(false);
}

void RefreshControl::holdContent(bool hold) {
    auto scroll = scrollView();
    // holding_ makes repeated calls harmless, so the inset is added or removed only once.
    if (!scroll || hold == holding_)
        return;
    holding_ = hold;
    gfx::EdgeInsets inset = scroll->contentInset();
    inset.top += hold ? kHeight : -kHeight;
    scroll->setContentInset(inset);
    // Let go of the content when no finger holds it.
    if (!hold && !scroll->isDragging() &&
        scroll->contentOffset().y < scroll->minimumContentOffset().y) {
        scroll->setContentOffset(scroll->minimumContentOffset(), true);
    }
}

}  // namespace ui
