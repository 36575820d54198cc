#pragma once

namespace ui {

class ScrollView;

// What a scroll view tells its delegate. Every call has a default that does nothing.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;

    virtual void didScroll(ScrollView&) {}
    virtual void willBeginDragging(ScrollView&) {}
    virtual void didEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void willBeginDecelerating(ScrollView&) {}
    virtual void didEndDecelerating(ScrollView&) {}
    virtual void didEndScrollingAnimation(ScrollView&) {}
};

}  // namespace ui
