/*
 * Tests View: subview order and weak superview links, hit testing, point conversion, animations
 * finished by the main run loop, layout and draw hooks, constraints and autoresizing masks.
 * HookView overrides the subclass hooks to record when they run. Each test puts the main run loop
 * on a ManualClock, so timed work happens only when the test advances or runs the loop.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using gfx::Point;
using gfx::Rect;
using ui::LayoutConstraint;
using ui::View;

namespace {

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    }
};

// Records the hooks a subclass sees.
class HookView : public View {
  public:
    static std::shared_ptr<HookView> create(const Rect& frame = {}) {
        // The constructor is protected, so the object is built with new inside the class instead
        // of make_shared.
        return std::shared_ptr<HookView>(new HookView(frame));
    }
    void didMoveToSuperview() override {
        View::didMoveToSuperview();
        moves.push_back(superview() != nullptr);
    }
    void drawRect(const Rect& rect) override { drawn.push_back(rect); }
    void layoutSubviews() override { ++layouts; }
    std::vector<bool> moves;
    std::vector<Rect> drawn;
    int layouts = 0;

  protected:
    using View::View;
};

TEST_F(ViewTest, SubviewsKeepOrderAndSuperviewIsWeak) {
    auto parent = View::create({0, 0, 100, 100});
    auto a = View::create(), b = View::create(), c = View::create();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    // insertSubview at index 0 places c first; the end of the list is the front of the stack, as
    // bringSubviewToFront moving c to back() shows.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    EXPECT_EQ(a->superview(), parent);

    parent->bringSubviewToFront(c);
    EXPECT_EQ(parent->subviews().back(), c);
    parent->sendSubviewToBack(b);
    EXPECT_EQ(parent->subviews().front(), b);
    parent->addSubview(a);  // adding again moves it to the front, once
    EXPECT_EQ(parent->subviews().size(), 3u);
    EXPECT_EQ(parent->subviews().back(), a);

    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(parent->subviews().size(), 2u);

    std::weak_ptr<View> weakParent = parent;
    parent.reset();
    // Only the local held the parent; the child's superview link does not keep it alive.
    EXPECT_TRUE(weakParent.expired());
    EXPECT_EQ(a->superview(), nullptr);
}

TEST_F(ViewTest, MovingAViewToAnotherParentTakesItFromTheFirst) {
    auto first = View::create(), second = View::create();
    auto child = HookView::create();
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second);
    second->removeAllSubviews();
    EXPECT_TRUE(second->subviews().empty());
    // A move to another parent reports only the new superview, giving two trues and then one false
    // for removeAllSubviews.
    EXPECT_EQ(child->moves, (std::vector<bool>{true, true, false}));
}

TEST_F(ViewTest, AViewCannotContainItsAncestor) {
    auto a = View::create(), b = View::create();
    a->addSubview(b);
    b->addSubview(a);
    a->addSubview(a);
    // Both calls are ignored: b cannot take its ancestor a, and a cannot take itself, so a keeps
    // only b.
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(a->subviews().size(), 1u);
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirst) {
    auto root = View::create();
    auto a = View::create(), deep = View::create(), b = View::create();
    a->addSubview(deep);
    root->addSubview(a);
    root->addSubview(b);
    deep->setTag(7);
    b->setTag(7);
    // deep is found before the direct child b, because a's subtree is searched first in subview
    // order.
    EXPECT_EQ(root->viewWithTag(7), deep);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST_F(ViewTest, HitTestingFindsTheFrontmostInteractiveView) {
    auto root = View::create({0, 0, 300, 300});
    auto back = View::create({0, 0, 200, 200});
    auto front = View::create({50, 50, 100, 100});
    auto inner = View::create({10, 10, 20, 20});
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);

    // inner spans root points 60 to 80 (front at 50 plus 10, width 20), so (65, 65) hits it; (100,
    // 100) is in front but outside inner, (20, 20) only in back, (250, 250) only in root, and (-1,
    // 5) outside everything.
    EXPECT_EQ(root->hitTest({65, 65}), inner);
    EXPECT_EQ(root->hitTest({100, 100}), front);
    EXPECT_EQ(root->hitTest({20, 20}), back);
    EXPECT_EQ(root->hitTest({250, 250}), root);
    EXPECT_EQ(root->hitTest({-1, 5}), nullptr);

    // Disabling interaction, hiding and zero alpha each let the point fall through to the next
    // view behind.
    inner->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({65, 65}), front);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({65, 65}), back);
    back->setAlpha(0);
    EXPECT_EQ(root->hitTest({65, 65}), root);
}

TEST_F(ViewTest, ConvertsPointsThroughFramesAndScrolledBounds) {
    auto root = View::create({0, 0, 300, 300});
    auto a = View::create({10, 20, 200, 200});
    auto b = View::create({5, 5, 50, 50});
    root->addSubview(a);
    a->addSubview(b);
    // The point is shifted by b's origin (5, 5) and a's origin (10, 20): (1 + 5 + 10, 1 + 5 + 20)
    // = (16, 26); nullptr gives the same here because root sits at the origin.
    EXPECT_EQ(b->convertPoint({1, 1}, root.get()), (Point{16, 26}));
    EXPECT_EQ(b->convertPoint({1, 1}, nullptr), (Point{16, 26}));
    EXPECT_EQ(root->convertPoint({16, 26}, b.get()), (Point{1, 1}));
    EXPECT_EQ(b->convertPointFrom({16, 26}, root.get()), (Point{1, 1}));
    a->setBounds({0, 100, 200, 200});  // scrolled down by 100
    // a's bounds origin y 100 is subtracted: x = 0 + 5 + 10 = 15, y = 0 + 5 - 100 + 20 = -75.
    EXPECT_EQ(b->convertRect({0, 0, 10, 10}, root.get()), (Rect{15, -75, 10, 10}));
}

TEST_F(ViewTest, AnimationShowsTheTargetAtOnceAndCompletesFromTheLoop) {
    auto v = View::create({0, 0, 10, 10});
    std::vector<bool> finished;
    View::animateWithDuration(
        0.2,
        [&] {
            v->setFrame({180, 0, 90, 2});
        },
        [&](bool f) { finished.push_back(f); });
    // The frame jumps to the target at once, while the view keeps the start frame and duration for
    // the animation.
    EXPECT_EQ(v->frame(), (Rect{180, 0, 90, 2}));
    EXPECT_TRUE(v->isAnimating());
    EXPECT_DOUBLE_EQ(v->animationDuration(), 0.2);
    EXPECT_EQ(v->animationStartFrame(), (Rect{0, 0, 10, 10}));
    EXPECT_TRUE(finished.empty());

    foundation::RunLoop::main().advance(0.1);
    EXPECT_TRUE(finished.empty());
    foundation::RunLoop::main().advance(0.1);
    // The completion fires with true only once the full 0.2 seconds of loop time have passed.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(v->isAnimating());
}

TEST_F(ViewTest, AnimationCompletionRunsEvenWhenTheViewIsGone) {
    auto v = View::create();
    int done = 0;
    View::animateWithDuration(
        0.3, [&] { v->setAlpha(0.5); }, [&](bool) { ++done; });
    v.reset();
    foundation::RunLoop::main().advance(0.3);
    EXPECT_EQ(done, 1);
}

TEST_F(ViewTest, LayoutRunsHooksAndDrawRectWithTheBounds) {
    auto v = HookView::create({0, 0, 40, 30});
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    EXPECT_EQ(v->drawn, std::vector<Rect>{Rect(0, 0, 40, 30)});
    v->layoutIfNeeded();  // nothing changed
    EXPECT_EQ(v->layouts, 1);
    v->setFrame({0, 0, 80, 30});
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    EXPECT_EQ(v->drawn.back(), Rect(0, 0, 80, 30));
    v->setFrame({5, 5, 80, 30});  // a move alone needs no new layout
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
}

TEST_F(ViewTest, WindowsAreLaidOutFromTheRunLoop) {
    auto window = ui::Window::create();
    auto v = HookView::create({0, 0, 40, 30});
    window->addSubview(v);
    // Adding to a window schedules layout and drawing on the main loop; runDue performs it, and
    // setNeedsDisplay schedules one more draw.
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(v->drawn.size(), 1u);
    v->setNeedsDisplay();
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(v->drawn.size(), 2u);
    EXPECT_EQ(v->window(), window);
}

TEST_F(ViewTest, ConstraintConstantMovesTheItem) {
    using A = LayoutConstraint::Attribute;
    auto parent = View::create({0, 0, 300, 400});
    auto header = View::create({0, 0, 300, 50});
    auto body = View::create({0, 50, 300, 100});
    parent->addSubview(header);
    parent->addSubview(body);
    auto height = LayoutConstraint::create(header, A::Height, 50);
    auto top = LayoutConstraint::create(body, A::Top, header, A::Bottom, 1, 10);
    auto bottom = LayoutConstraint::create(body, A::Bottom, parent, A::Bottom, 1, -20);
    parent->addConstraint(height);
    parent->addConstraint(top);
    parent->addConstraint(bottom);
    parent->layoutIfNeeded();
    // body's top is header's bottom 50 plus 10 = 60; its bottom is parent's 400 minus 20 = 380, so
    // its height is 320.
    EXPECT_EQ(body->frame(), Rect(0, 60, 300, 320));

    height->setConstant(0);
    EXPECT_TRUE(parent->needsLayout());
    parent->layoutIfNeeded();
    EXPECT_EQ(header->frame().height(), 0);
    // With header height 0, body's top is 0 + 10 = 10 and its height 380 - 10 = 370.
    EXPECT_EQ(body->frame(), Rect(0, 10, 300, 370));
}

TEST_F(ViewTest, ConstraintCentresAndSizesAgainstAnotherView) {
    using A = LayoutConstraint::Attribute;
    auto parent = View::create({0, 0, 200, 100});
    auto v = View::create({0, 0, 20, 20});
    parent->addSubview(v);
    parent->addConstraint(LayoutConstraint::create(v, A::Width, parent, A::Width, 0.5, 0));
    parent->addConstraint(LayoutConstraint::create(v, A::CenterX, parent, A::CenterX, 1, 0));
    parent->addConstraint(LayoutConstraint::create(v, A::Right, nullptr, A::NotAnAttribute, 1, 0));
    // The last constraint, the Right one, is deactivated, so it has no effect.
    parent->constraints().back()->setActive(false);
    parent->layoutIfNeeded();
    // Width is 0.5 x 200 = 100; centring on the parent's centre 100 gives x = 50; y and height
    // keep the original frame.
    EXPECT_EQ(v->frame(), Rect(50, 0, 100, 20));
}

}  // namespace

namespace {

TEST_F(ViewTest, SubviewsFollowTheirSuperviewsSizeByTheirMask) {
    struct Case {
        unsigned mask;
        Rect expected;  // the subview at (20, 10, 100, 40) of a 320 x 100 view grown to 400 x 140
    };
    using namespace ui;
    // The parent grows by 80 in width and 40 in height; flexible parts take that change and fixed
    // ones keep their size.
    const Case cases[] = {
        {AutoresizingNone, {20, 10, 100, 40}},
        {AutoresizingFlexibleWidth, {20, 10, 180, 40}},
        {AutoresizingFlexibleLeftMargin, {100, 10, 100, 40}},
        {AutoresizingFlexibleRightMargin, {20, 10, 100, 40}},
        // Both margins share the change in proportion to their sizes (20 and 200).
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin,
         {20 + 80.0 * 20 / 220, 10, 100, 40}},
        {AutoresizingFlexibleSize, {20, 10, 180, 80}},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin,
         {20, 10 + 40.0 * 10 / 60, 100, 40}},
    };
    for (const auto& c : cases) {
        auto parent = View::create({0, 0, 320, 100});
        auto child = View::create({20, 10, 100, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 400, 140});
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST_F(ViewTest, ResizingReachesNestedViewsAndCanBeSwitchedOff) {
    auto parent = View::create({0, 0, 320, 100});
    auto middle = View::create({0, 0, 320, 100});
    middle->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    auto inner = View::create({300, 0, 20, 20});
    inner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    parent->addSubview(middle);
    middle->addSubview(inner);
    parent->setFrame({0, 0, 375, 100});
    // middle grows by 55 to 375 wide, and inner's flexible left margin moves it from 300 to 355.
    EXPECT_EQ(inner->frame(), Rect(355, 0, 20, 20));
    // Shrinking below the fixed parts never gives a negative size.
    middle->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    parent->setFrame({0, 0, 0, 100});
    // The parent shrinks by 375, which takes middle's width from 375 to exactly 0.
    EXPECT_EQ(middle->frame().width(), 0);

    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 500, 100});
    EXPECT_EQ(middle->frame().width(), 0);
}

}  // namespace
