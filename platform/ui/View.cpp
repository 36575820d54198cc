/*
 * Keeps the view tree and what hangs on it: frames with a separate bounds origin, subviews ordered
 * back to front, constraints, gesture recognizers, one program-wide first responder and animation
 * bookkeeping. Changes only mark views; setNeedsLayout and setNeedsDisplay share one deferred
 * run-loop pass that walks every window top-down, applying constraints, then layoutSubviews, then
 * drawing. Size changes autoresize subviews, and frame or alpha changes inside an animation block
 * record a start frame.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The animation block running now, if any: views changed inside it join the animation.
struct AnimationContext {
    // Compared with each view's animationId_, so the completion clears only views whose latest
    // animation is this one.
    std::uint64_t id;
    double duration;
    std::vector<std::weak_ptr<View>> views;
};
// Set only while an animation block runs, to a context the completion timer keeps alive; nested
// blocks save and restore the outer one.
AnimationContext* currentAnimation = nullptr;
std::uint64_t nextAnimationId = 1;

// Weak, so a destroyed view stops being first responder without telling anyone.
std::weak_ptr<View> currentFirstResponder;

// One layout pass per loop turn, however many views asked. The token dies with the deferred
// call, so a reset loop that drops the call lets the next request schedule again.
std::weak_ptr<int> pendingLayoutPass;

void scheduleLayoutPass() {
    if (!pendingLayoutPass.expired())
        return;
    auto token = std::make_shared<int>(0);
    pendingLayoutPass = token;
    foundation::RunLoop::main().defer([token] {
        // Cleared before laying out, so a view marked during the pass queues the next one instead
        // of being lost.
        pendingLayoutPass.reset();
        for (auto& window : Window::windows())
            window->layoutIfNeeded();
    });
}

using Attribute = LayoutConstraint::Attribute;

double edge(const gfx::Rect& r, Attribute a) {
    switch (a) {
        case Attribute::Left:
        case Attribute::Leading:
            return r.minX();
        case Attribute::Right:
        case Attribute::Trailing:
            return r.maxX();
        case Attribute::Top:
            return r.minY();
        case Attribute::Bottom:
            return r.maxY();
        case Attribute::Width:
            return r.width();
        case Attribute::Height:
            return r.height();
        case Attribute::CenterX:
            return r.midX();
        case Attribute::CenterY:
            return r.midY();
        case Attribute::NotAnAttribute:
            return 0;
    }
    return 0;
}

// Which edges of an item the current pass has fixed, so that a second edge sets the size.
struct Pins {
    bool left = false, right = false, top = false, bottom = false;
};

// Moves one edge or size of `frame` to `value`, keeping what earlier constraints fixed.
void apply(gfx::Rect& f, Attribute a, double v, Pins& pins) {
    switch (a) {
        case Attribute::Left:
        case Attribute::Leading:
            // With the right edge fixed, moving the left edge resizes: x 10 width 100 (right 110)
            // moved to left 20 becomes width 90.
            if (pins.right)
                f.size.width = f.maxX() - v;
            f.origin.x = v;
            pins.left = true;
            break;
        case Attribute::Right:
        case Attribute::Trailing:
            // A second edge of the pair sets the width; a lone right edge slides the frame
            // instead.
            if (pins.left)
                f.size.width = v - f.origin.x;
            else
                f.origin.x = v - f.size.width;
            pins.right = true;
            break;
        case Attribute::Top:
            if (pins.bottom)
                f.size.height = f.maxY() - v;
            f.origin.y = v;
            pins.top = true;
            break;
        case Attribute::Bottom:
            if (pins.top)
                f.size.height = v - f.origin.y;
            else
                f.origin.y = v - f.size.height;
            pins.bottom = true;
            break;
        case Attribute::Width:
            // A width after only the right edge keeps that edge in place and moves the origin.
            if (pins.right && !pins.left)
                f.origin.x = f.maxX() - v;
            f.size.width = v;
            break;
        case Attribute::Height:
            if (pins.bottom && !pins.top)
                f.origin.y = f.maxY() - v;
            f.size.height = v;
            break;
        case Attribute::CenterX:
            // Centring keeps the size and fixes no edge, so a later edge constraint still slides
            // the frame.
            f.origin.x = v - f.size.width / 2;
            break;
        case Attribute::CenterY:
            f.origin.y = v - f.size.height / 2;
            break;
        case Attribute::NotAnAttribute:
            break;
    }
}

}  // namespace

View::View(const gfx::Rect& frame) : frame_(frame) {}

View::~View() = default;

std::shared_ptr<View> View::create(const gfx::Rect& frame) {
    return std::shared_ptr<View>(new View(frame));
}

// Geometry

void View::setFrame(const gfx::Rect& frame) {
    if (frame == frame_)
        return;
    gfx::Rect old = frame_;
    frame_ = frame;
    // Recorded with the old frame, before anything below reads the new one.
    if (currentAnimation)
        noteAnimated(old);
    // Only a size change relayouts, redraws and autoresizes; a pure move just calls
    // boundsDidChange.
    if (!(old.size == frame.size)) {
        setNeedsLayout();
        setNeedsDisplay();
        if (autoresizesSubviews_)
            resizeSubviews(old.size);
    }
    boundsDidChange();
}

namespace {
// One axis of a subview: its leading margin, size and trailing margin take a share of `delta`.
void resizeAxis(double& origin, double& size, double oldExtent, double delta, bool flexLead,
                bool flexSize, bool flexTrail) {
    if (!(flexLead || flexSize || flexTrail) || delta == 0)
        return;
    double lead = origin, trail = oldExtent - origin - size;
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    int parts = int(flexLead) + int(flexSize) + int(flexTrail);
    // Each flexible part takes delta in proportion to its old length, or an equal share when those
    // lengths add to 0. Extent 300, origin 50, size 200, flexible size and right margin, delta
    // 100: total 250, size grows by 80 to 280, and the right margin keeps the other 20.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / parts; };
    if (flexLead)
        origin += share(lead);
    if (flexSize)
        size = std::max(0.0, size + share(size));
}
}  // namespace

void View::resizeSubviews(const gfx::Size& oldSize) {
    // A copy, since setFrame on a subview runs hooks that may change this list.
    auto list = subviews_;
    for (auto& v : list) {
        unsigned m = v->autoresizingMask_;
        if (m == AutoresizingNone)
            continue;
        gfx::Rect f = v->frame_;
        // frame_ already holds the new frame, so delta is new size minus old.
        resizeAxis(f.origin.x, f.size.width, oldSize.width, frame_.width() - oldSize.width,
                   m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
                   m & AutoresizingFlexibleRightMargin);
        resizeAxis(f.origin.y, f.size.height, oldSize.height, frame_.height() - oldSize.height,
                   m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
                   m & AutoresizingFlexibleBottomMargin);
        v->setFrame(f);
    }
}

void View::setBounds(const gfx::Rect& bounds) {
    // Bounds size always equals the frame size; only the bounds origin is stored apart.
    if (bounds.origin == boundsOrigin_ && bounds.size == frame_.size)
        return;
    boundsOrigin_ = bounds.origin;
    if (!(bounds.size == frame_.size)) {
        // A new size grows or shrinks the frame about its centre: frame (0,0,100,50) with bounds
        // 200 by 50 becomes (-50,0,200,50), and setFrame sends boundsDidChange.
        gfx::Point c = frame_.center();
        setFrame(
            {c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()});
        return;
    }
    boundsDidChange();
}

void View::setCenter(gfx::Point center) {
    setFrame({center.x - frame_.width() / 2, center.y - frame_.height() / 2, frame_.width(),
              frame_.height()});
}

void View::setAlpha(double alpha) {
    // Clamped before comparing, so 1.5 on an opaque view changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    // Alpha changes join the animation with the current frame as start frame.
    if (currentAnimation)
        noteAnimated(frame_);
}

// Hierarchy

void View::addSubview(const std::shared_ptr<View>& view) {
    // Adding a view to itself or to one of its own ancestors would make a cycle, so it is ignored.
    if (!view || view.get() == this || isDescendantOfView(*view))
        return;
    // The argument may refer into the old parent's subview list, which detaching edits; the copy
    // keeps the view alive.
    auto keep = view;
    // Re-adding an existing subview only brings it to the front, with no move hooks or layout
    // request.
    if (view->superview().get() == this) {
        bringSubviewToFront(view);
        return;
    }
    // Hook order: willMoveToSuperview, detach from the old parent, link, didAddSubview,
    // didMoveToSuperview.
    view->willMoveToSuperview(this);
    view->detachFromSuperview();
    view->superview_ = weak_from_this();
    subviews_.push_back(view);
    didAddSubview(*view);
    view->didMoveToSuperview();
    setNeedsLayout();
    view->tellControllerMoved();
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(*view))
        return;
    auto keep = view;
    // A move within this view skips the move hooks and the controller notice but still repositions
    // and relayouts.
    bool moving = view->superview().get() == this;
    if (!moving)
        view->willMoveToSuperview(this);
    view->detachFromSuperview();
    view->superview_ = weak_from_this();
    // The index counts the list after detaching and is clamped to its end: moving the first of
    // three subviews to index 2 puts it last.
    subviews_.insert(
        subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    if (!moving) {
        didAddSubview(*view);
        view->didMoveToSuperview();
    }
    setNeedsLayout();
    if (!moving)
        view->tellControllerMoved();
}

void View::detachFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    // The parent hears willRemoveSubview before the erase; move hooks are left to the callers.
    parent->willRemoveSubview(*this);
    auto& list = parent->subviews_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::shared_ptr<View>& v) { return v.get() == this; }),
               list.end());
    superview_.reset();
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    // Detaching drops the parent's reference, which may be the last one.
    auto keep = shared_from_this();
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    parent->setNeedsLayout();
    tellControllerMoved();
}

void View::tellControllerMoved() {
    if (auto controller = controller_.lock())
        controller->viewDidMoveInTree();
}

void View::removeAllSubviews() {
    auto list = subviews_;
    for (auto& v : list)
        v->removeFromSuperview();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    // The last subview is the frontmost: hitTest tries it first.
    std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    std::rotate(subviews_.begin(), it, it + 1);
}

bool View::isDescendantOfView(const View& view) const {
    // A view counts as its own descendant.
    for (const View* v = this; v;) {
        if (v == &view)
            return true;
        auto parent = v->superview_.lock();
        v = parent.get();
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth-first, this view before its subviews, subviews from back to front.
    if (tag_ == tag)
        return shared_from_this();
    for (auto& v : subviews_) {
        if (auto found = v->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

std::shared_ptr<Window> View::window() const {
    std::shared_ptr<const View> v = shared_from_this();
    while (auto parent = v->superview())
        v = parent;
    // Null when the root of the tree is not a Window.
    return std::dynamic_pointer_cast<Window>(std::const_pointer_cast<View>(v));
}

bool View::isEffectivelyHidden() const {
    for (std::shared_ptr<const View> v = shared_from_this(); v; v = v->superview()) {
        // Unlike hitTest, this ignores user interaction; the alpha threshold is the same.
        if (v->hidden_ || v->alpha_ <= 0.01)
            return true;
    }
    return false;
}

// Layout and drawing

void View::setNeedsLayout() {
    needsLayout_ = true;
    scheduleLayoutPass();
}

void View::setNeedsDisplay() {
    needsDisplay_ = true;
    scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    auto keep = shared_from_this();
    if (needsLayout_) {
        // Cleared before constraints run, so a view that marks itself again during this pass is
        // redone on the next one.
        needsLayout_ = false;
        applyConstraints();
        layoutSubviews();
    }
    if (needsDisplay_)
        display();
    // Parents lay out before children; the copy survives hooks that change the tree.
    auto list = subviews_;
    for (auto& v : list)
        v->layoutIfNeeded();
}

void View::display() {
    // Cleared before drawRect, so drawing can request another display.
    needsDisplay_ = false;
    drawRect(bounds());
}

void View::applyConstraints() {
    // Pins start fresh each pass and are kept per item, so list order matters: Left 20 then Right
    // 300 gives x 20 and width 280, while Right alone slides the frame.
    std::map<View*, Pins> pins;
    auto list = constraints_;
    for (auto& c : list) {
        auto first = c->firstItem();
        // Inactive constraints and ones whose first item is gone are skipped.
        if (!c->isActive() || !first)
            continue;
        double value = c->constant();
        if (auto second = c->secondItem()) {
            auto parent = first->superview();
            // The second item's rect in the first item's superview coordinates: its bounds when it
            // is that superview, converted otherwise, its plain frame when there is no superview.
            gfx::Rect r = second == parent ? second->bounds()
                          : parent         ? second->convertRect(second->bounds(), parent.get())
                                           : second->frame();
            // value = constant + multiplier × the second edge; constant 20, multiplier 1 on a
            // parent Left of 0 gives 20.
            value += c->multiplier() * edge(r, c->secondAttribute());
        }
        gfx::Rect f = first->frame();
        apply(f, c->firstAttribute(), value, pins[first.get()]);
        first->setFrame(f);
    }
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint)
        return;
    if (std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end())
        return;
    // A constraint belongs to one view; a previous owner gives it up first.
    if (auto old = constraint->owner(); old && old.get() != this)
        old->removeConstraint(constraint);
    constraint->owner_ = weak_from_this();
    constraints_.push_back(constraint);
    setNeedsLayout();
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end())
        return;
    (*it)->owner_.reset();
    constraints_.erase(it);
    setNeedsLayout();
}

// Gestures

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // A recognizer on another view is detached first; a repeat on this view stops at the duplicate
    // check.
    if (auto old = recognizer->view(); old && old.get() != this)
        old->removeGestureRecognizer(recognizer);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) !=
        gestureRecognizers_.end())
        return;
    recognizer->view_ = weak_from_this();
    gestureRecognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end())
        return;
    (*it)->view_.reset();
    gestureRecognizers_.erase(it);
}

// Keyboard focus

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder())
        return false;
    if (isFirstResponder())
        return true;
    if (auto current = currentFirstResponder.lock()) {
        // The current responder may refuse to resign; this view then stays unfocused and the
        // current one keeps focus.
        if (!current->resignFirstResponder())
            return false;
    }
    currentFirstResponder = weak_from_this();
    return true;
}

bool View::resignFirstResponder() {
    // Only the current responder clears the global; any other view answers true with no effect.
    if (isFirstResponder())
        currentFirstResponder.reset();
    return true;
}

bool View::isFirstResponder() const {
    return currentFirstResponder.lock().get() == this;
}

std::shared_ptr<View> View::firstResponder() {
    return currentFirstResponder.lock();
}

bool View::endEditing(bool force) {
    auto current = currentFirstResponder.lock();
    // Only a responder that is this view or inside it is asked; otherwise there is nothing to end.
    if (!current || !current->isDescendantOfView(*this))
        return true;
    bool resigned = current->resignFirstResponder();
    // force clears the responder without its hooks, so no delegate hears of the end.
    if (!resigned && force) {
        currentFirstResponder.reset();
        return true;
    }
    return resigned;
}

// Hit testing and coordinates

std::shared_ptr<View> View::hitTest(gfx::Point p) {
    // Hidden, non-interactive or nearly transparent views and all their subviews take no hits.
    if (hidden_ || !userInteractionEnabled_ || alpha_ <= 0.01)
        return nullptr;
    if (!pointInside(p))
        return nullptr;
    // Front to back, so the topmost subview under the point wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const View& s = **it;
        // From this view's bounds coordinates into the subview's: subtract its frame origin, add
        // its bounds origin; p (30,40), frame origin (10,10), bounds origin (0,5) gives (20,35).
        gfx::Point q{p.x - s.frame_.origin.x + s.boundsOrigin_.x,
                     p.y - s.frame_.origin.y + s.boundsOrigin_.y};
        if (auto hit = (*it)->hitTest(q))
            return hit;
    }
    return shared_from_this();
}

bool View::pointInside(gfx::Point p) const {
    return bounds().contains(p);
}

gfx::Point View::originInRoot() const {
    gfx::Point o;
    for (std::shared_ptr<const View> v = shared_from_this(); v; v = v->superview()) {
        // The root adds nothing, so the result is in the root's own coordinates.
        if (!v->superview())
            break;
        // Each level shifts by its frame origin less its bounds origin, the step hitTest undoes.
        o.x += v->frame_.origin.x - v->boundsOrigin_.x;
        o.y += v->frame_.origin.y - v->boundsOrigin_.y;
    }
    return o;
}

gfx::Point View::convertPoint(gfx::Point p, const View* toView) const {
    gfx::Point from = originInRoot();
    gfx::Point to = toView ? toView->originInRoot() : gfx::Point{};
    return {p.x + from.x - to.x, p.y + from.y - to.y};
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* fromView) const {
    gfx::Point from = fromView ? fromView->originInRoot() : gfx::Point{};
    gfx::Point to = originInRoot();
    return {p.x + from.x - to.x, p.y + from.y - to.y};
}

gfx::Rect View::convertRect(const gfx::Rect& r, const View* toView) const {
    return {convertPoint(r.origin, toView), r.size};
}

gfx::Rect View::convertRectFrom(const gfx::Rect& r, const View* fromView) const {
    return {convertPointFrom(r.origin, fromView), r.size};
}

// Animations

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
    auto context = std::make_shared<AnimationContext>();
    context->id = nextAnimationId++;
    context->duration = duration < 0 ? 0 : duration;
    AnimationContext* outer = currentAnimation;
    // The raw pointer stays valid because context lives on in the timer's closure.
    currentAnimation = context.get();
    if (animations)
        animations();
    currentAnimation = outer;
    foundation::RunLoop::main().scheduleTimer(
        context->duration, false,
        [context, completion = std::move(completion)](foundation::Timer&) {
            // A view changed again by a later animation carries that animation's id and is left
            // alone.
            for (auto& weak : context->views) {
                auto v = weak.lock();
                if (v && v->animationId_ == context->id)
                    v->animationId_ = 0;
            }
            if (completion)
                completion(true);
        });
}

void View::noteAnimated(const gfx::Rect& oldFrame) {
    // Only the first change of a view in one block records the start frame; a second setFrame in
    // the block keeps the first old frame.
    if (animationId_ == currentAnimation->id)
        return;
    animationId_ = currentAnimation->id;
    animationDuration_ = currentAnimation->duration;
    animationStartFrame_ = oldFrame;
    currentAnimation->views.push_back(weak_from_this());
}

// Hooks

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::didAddSubview(View&) {}
void View::willRemoveSubview(View&) {}
void View::layoutSubviews() {}
void View::drawRect(const gfx::Rect&) {}
void View::boundsDidChange() {}

}  // namespace ui
