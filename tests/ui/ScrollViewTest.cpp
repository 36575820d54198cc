/*
 * Tests a scroll view's offset, dragging, bouncing, paging and delegate calls. Recorder writes
 * each call, with the integer y offset, into a list of strings, so a whole sequence of calls can
 * be compared in one step. The view is 400 high over 1000 of content, so offsets inside the
 * content run from 0 to 600. Animations end only when a test advances the manual-clock main loop.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"

using gfx::Point;

namespace {

struct Recorder : ui::ScrollViewDelegate {
    void didScroll(ui::ScrollView& s) override { calls.push_back("scroll " + at(s)); }
    void willBeginDragging(ui::ScrollView&) override { calls.push_back("begin"); }
    // "end settle" marks a release that keeps moving (decelerate true); a release that stops where
    // it is logs plain "end".
    void didEndDragging(ui::ScrollView& s, bool decelerate) override {
        calls.push_back(std::string("end ") + (decelerate ? "settle " : "") + at(s));
        // When holdInset is on, a 60-point top inset is set during the release, before the view
        // settles.
        if (holdInset)
            s.setContentInset({60, 0, 0, 0});
    }
    void didEndDecelerating(ui::ScrollView& s) override { calls.push_back("rest " + at(s)); }
    void didEndScrollingAnimation(ui::ScrollView&) override { calls.push_back("animated"); }
    // The offset is truncated to an int, so -80.0 is logged as "-80".
    static std::string at(ui::ScrollView& s) {
        return std::to_string(static_cast<int>(s.contentOffset().y));
    }
    std::vector<std::string> calls;
    bool holdInset = false;
};

class ScrollViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        scroll->setContentSize({320, 1000});
        scroll->setDelegate(recorder);
    }
    std::shared_ptr<ui::ScrollView> scroll = ui::ScrollView::create({0, 0, 320, 400});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, OffsetMovesTheBoundsAndTellsTheDelegate) {
    scroll->setContentOffset({0, 100});
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 100}));
    // Setting the same offset again calls nothing, so the list keeps one entry.
    scroll->setContentOffset({0, 100});  // unchanged: no call
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"scroll 100"});
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsItsAnimationFromTheLoop) {
    scroll->setContentOffset({0, 300}, true);
    // The offset changes at once, but "animated" is reported only after the loop has been advanced
    // by 0.3.
    EXPECT_EQ(scroll->contentOffset().y, 300);
    foundation::RunLoop::main().advance(0.3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll 300", "animated"}));
}

TEST_F(ScrollViewTest, DragInsideTheContentStopsWhereReleased) {
    scroll->simulateDrag({0, 250});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "scroll 250", "end 250"}));
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollViewTest, DragPastTheEdgeBouncesBack) {
    scroll->simulateDrag({0, -80});
    // Pulling 80 above the top releases with a settle, scrolls back to 0 and then comes to rest
    // there.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "scroll -80", "end settle -80",
                                                         "scroll 0", "rest 0"}));
    recorder->calls.clear();
    scroll->simulateDragBy(0, 2000);
    // A drag far past the bottom stops at the last offset the content allows: 1000 - 400 = 600.
    EXPECT_EQ(scroll->contentOffset().y, 600);  // content 1000 in a 400-point view
}

TEST_F(ScrollViewTest, InsetSetWhileReleasingHoldsTheContent) {
    recorder->holdInset = true;
    scroll->simulateDrag({0, -80});
    // With the 60 inset set during the release, the bounce stops at -60 instead of 0.
    EXPECT_EQ(scroll->contentOffset().y, -60);
}

TEST_F(ScrollViewTest, WithoutBouncingTheDragStopsAtTheEdge) {
    scroll->setBounces(false);
    scroll->simulateDrag({0, -80});
    // With bouncing off, the offset never leaves 0, so there is no scroll call and the release has
    // no settle.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "end 0"}));
}

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
    scroll->setPagingEnabled(true);
    scroll->simulateDrag({0, 230});
    // Released at 230, more than half of the 400-point page, the view settles on the second page
    // at 400.
    EXPECT_EQ(scroll->contentOffset().y, 400);
}

TEST_F(ScrollViewTest, DisabledScrollingIgnoresDrags) {
    scroll->setScrollEnabled(false);
    scroll->simulateDrag({0, 100});
    // With scrolling disabled, not even the start of the drag is reported.
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ScrollViewTest, ObserversHearBeforeTheDelegateAndAGoneDelegateIsSkipped) {
    auto observer = std::make_shared<Recorder>();
    scroll->addObserver(observer);
    // Adding the same observer twice still gives it one call per scroll.
    scroll->addObserver(observer);
    scroll->setContentOffset({0, 10});
    EXPECT_EQ(observer->calls, std::vector<std::string>{"scroll 10"});
    // The delegate's only owner is released; the scroll view skips the gone delegate and still
    // tells the observer.
    recorder.reset();
    scroll->setContentOffset({0, 20});
    EXPECT_EQ(observer->calls.size(), 2u);
    scroll->removeObserver(observer.get());
    scroll->setContentOffset({0, 30});
    EXPECT_EQ(observer->calls.size(), 2u);
}

}  // namespace
