/*
 * Keeps a stack of child controllers, showing the top one's view under a navigation bar. Every
 * push, pop and set builds a new stack and passes it to transitionTo. That call wires up new
 * children and unwires removed ones, swaps the visible views, and relays the bar. Appearance
 * callbacks start at once and end in runTransition's completion. Removed children get
 * didMoveToParentViewController(nullptr) only when the transition finishes. layoutBar is the
 * single place that sizes the bar and the top view, and it returns early until the view has
 * loaded.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& vc) {
    return std::find(list.begin(), list.end(), vc) != list.end();
}
}  // namespace

// The bar is sized to the window's default width before any view exists; layoutBar resizes it
// later.
NavigationController::NavigationController()
    : bar_(NavigationBar::create(Window::defaultFrame().width())) {}

std::shared_ptr<NavigationController> NavigationController::create(
    const std::shared_ptr<ViewController>& root) {
    std::shared_ptr<NavigationController> nav(new NavigationController());
    // A null root leaves the stack empty.
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}

void NavigationController::loadView() {
    auto v = View::create(Window::defaultFrame());
    v->setBackgroundColor(gfx::Color::whiteColor());
    setView(v);
    // Only the top screen's view is installed; views further down load when they become the top.
    if (auto top = topViewController())
        v->addSubview(top->view());
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Captures weakly so the bar, which this controller owns, does not keep the controller alive.
    bar_->backHandler = [weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
            self->popViewControllerAnimated(true);
    };
    layoutBar();
}

void NavigationController::layoutBar() {
    if (!isViewLoaded())
        return;
    const gfx::Rect area = view_->bounds();
    bar_->setFrame({0, 0, area.width(), kNavigationBarHeight});
    bar_->setHidden(barHidden_);
    // Added once, then brought to front on later passes, so the bar always sits above a newly
    // added top view.
    if (bar_->superview() != view_)
        view_->addSubview(bar_);
    else
        view_->bringSubviewToFront(bar_);
    auto top = topViewController();
    // The top view is sized only once it is this view's subview, so a view not yet installed is
    // left alone.
    if (top && top->view_ && top->view_->superview() == view_) {
        double y = barHidden_ ? 0 : kNavigationBarHeight;
        top->view_->setFrame({0, y, area.width(), area.height() - y});
    }
    if (top)
        bar_->showItem(top->navigationItem(), top->title(), childViewControllers().size() > 1);
    else
        bar_->showItem(NavigationItem(), std::string(), false);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (auto top = topViewController())
        return {top};
    return {};
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top)
        return nullptr;
    // Ignores a presented controller that is this navigation controller itself.
    if (auto presented = top->presentedViewController(); presented && presented.get() != this)
        return presented;
    return top;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    layoutBar();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // Null or already-stacked controllers are logged and dropped without a transition.
    if (!controller || contains(childViewControllers(), controller)) {
        foundation::logLine("ui: pushing a controller that is already in the stack is ignored");
        return;
    }
    auto stack = childViewControllers();
    stack.push_back(controller);
    transitionTo(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    auto stack = childViewControllers();
    // The root is never popped; with one or no screens this returns null.
    if (stack.size() <= 1)
        return nullptr;
    auto popped = stack.back();
    stack.pop_back();
    transitionTo(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
    auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    // Popping to the first entry removes everything above it.
    return popToViewController(stack.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    auto stack = childViewControllers();
    auto it = std::find(stack.begin(), stack.end(), controller);
    if (it == stack.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    // Popping to the current top returns empty and runs no transition.
    if (popped.empty())
        return {};
    stack.erase(it + 1, stack.end());
    transitionTo(std::move(stack), animated);
    return popped;
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    std::vector<std::shared_ptr<ViewController>> unique;
    for (auto& vc : controllers) {
        // Drops nulls and later duplicates while keeping first-seen order: {A, null, B, A} becomes
        // {A, B}.
        if (vc && !contains(unique, vc))
            unique.push_back(vc);
    }
    transitionTo(std::move(unique), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated, std::function<void()> completion) {
    auto stack = childViewControllers();
    // The completion still runs, deferred to the main run loop, even when nothing is popped.
    if (stack.size() <= 1) {
        if (completion)
            foundation::RunLoop::main().defer(std::move(completion));
        return {};
    }
    std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
    stack.resize(1);
    transitionTo(std::move(stack), animated, std::move(completion));
    return popped;
}

void NavigationController::transitionTo(std::vector<std::shared_ptr<ViewController>> stack,
                                        bool animated, std::function<void()> completion) {
    // Keeps this controller alive while children and callbacks run during the transition.
    auto keep = shared_from_this();
    // Called before the old stack and top are read, so both are taken after it.
    finishPendingTransition();
    auto oldStack = childViewControllers();
    auto oldTop = topViewController();

    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& vc : oldStack) {
        if (!contains(stack, vc))
            removed.push_back(vc);
    }
    std::weak_ptr<ViewController> weakNav = weak_from_this();
    auto relayoutBar = [weakNav] {
        if (auto nav = std::static_pointer_cast<NavigationController>(weakNav.lock()))
            nav->layoutBar();
    };
    // Each newcomer leaves its previous parent first, then gets its parent link and a handler that
    // relays the bar when its navigation item changes.
    for (auto& vc : stack) {
        if (contains(oldStack, vc))
            continue;
        vc->removeFromParentViewController();
        vc->willMoveToParentViewController(this);
        vc->parent_ = weakNav;
        vc->navigationItem().changeHandler = relayoutBar;
    }
    children_ = stack;
    // Removed screens lose the bar hook and hear willMove now; their didMove(nullptr) waits for
    // the transition's end.
    for (auto& vc : removed) {
        vc->navigationItem().changeHandler = nullptr;
        vc->willMoveToParentViewController(nullptr);
    }

    auto newTop = topViewController();
    // Taken before any appearance call, so the end block makes the same choice as the begin calls.
    bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    if (newTop != oldTop && isViewLoaded() && newTop) {
        auto v = newTop->view();
        // A screen already in the old stack is a going-back move, so its view goes beneath the
        // leaving one.
        if (contains(oldStack, newTop))
            view_->insertSubview(v, 0);  // going back: under the leaving screen
        else
            view_->addSubview(v);
    }
    layoutBar();
    // Appearance begins only when the top actually changes while on screen; it is paired with the
    // end calls below.
    if (newTop != oldTop && onScreen) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Holds oldTop, newTop and the removed screens strongly until the transition ends, so views
    // and callbacks stay valid.
    runTransition(animated, [weakSelf, oldTop, newTop, removed, onScreen,
                             completion = std::move(completion)]() mutable {
        auto self = weakSelf.lock();
        // The old top's view is removed only if it is still inside this controller's view.
        if (oldTop && oldTop != newTop && oldTop->view_ && self &&
            oldTop->view_->superview() == self->view_)
            oldTop->view_->removeFromSuperview();
        if (self)
            static_cast<NavigationController&>(*self).layoutBar();
        if (onScreen && oldTop != newTop) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            if (newTop)
                newTop->endAppearanceTransition();
        }
        for (auto& vc : removed) {
            // Skips screens that another parent has adopted during the transition.
            if (vc->parent_.lock() != self)
                continue;
            vc->parent_.reset();
            vc->didMoveToParentViewController(nullptr);
        }
        // The popped screens go once nothing else holds them.
        removed.clear();
        oldTop.reset();
        if (completion)
            std::exchange(completion, nullptr)();
    });
    // Added screens hear didMove only after runTransition has been called.
    for (auto& vc : stack) {
        if (!contains(oldStack, vc))
            vc->didMoveToParentViewController(this);
    }
}

}  // namespace ui
