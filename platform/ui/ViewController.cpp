/*
 * Loads a controller's view on first use, tracks whether it is appearing, shown, disappearing or
 * gone, and passes each appearance step to children whose views lie inside its own. Containment
 * links children to a parent through a weak back reference; children the parent does not manage
 * follow it by themselves as their views move. Presentation always runs from the root ancestor,
 * which holds at most one presented controller and puts its view in the window. The end of each
 * presentation or dismissal is deferred through a run loop timer; transitionTimer_ and
 * transitionFinish_ hold the one pending finish, and starting a new transition runs the old finish
 * first.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_.changed();
}

ViewController::~ViewController() {
    // The timer callback holds only a weak pointer, but invalidating also keeps it from firing
    // after the controller is gone.
    if (transitionTimer_)
        transitionTimer_->invalidate();
}

std::shared_ptr<ViewController> ViewController::create() {
    // Owned by a shared_ptr from the start, which the shared_from_this and weak_from_this calls
    // below need.
    return std::shared_ptr<ViewController>(new ViewController());
}

// View

std::shared_ptr<View> ViewController::view() {
    // loadingView_ stops recursion: a view() call made during loadView returns the current view_,
    // which may still be null.
    if (view_ || loadingView_)
        return view_;
    loadingView_ = true;
    loadView();
    // Covers a loadView override that sets no view.
    if (!view_)
        view_ = View::create(Window::defaultFrame());
    loadingView_ = false;
    // Runs after loadingView_ is cleared, so viewDidLoad can call view() and get the loaded view.
    viewDidLoad();
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // Clears the old view's back reference only if it still names this controller; another
    // controller may have taken the view.
    if (view_ && view_->controller_.lock().get() == this)
        view_->controller_.reset();
    view_ = std::move(view);
    if (view_)
        view_->controller_ = weak_from_this();
}

void ViewController::loadView() {
    if (!nibName_.empty()) {
        // The nib is loaded with this controller as owner; if that did not set the view, the first
        // top-level object becomes it.
        auto objects = NibRegistry::shared().loadNibNamed(nibName_, shared_from_this());
        if (!view_ && !objects.empty())
            setView(objects.front());
        if (view_)
            return;
    }
    // Reached with no nib name or when the nib gave no view.
    auto v = View::create(Window::defaultFrame());
    v->setBackgroundColor(gfx::Color::whiteColor());
    setView(v);
}

void ViewController::unloadViewIfHidden() {
    // Drops the view only when fully disappeared and out of any superview; the next view() call
    // loads it again.
    if (!view_ || appearance_ != Appearance::Disappeared || view_->superview())
        return;
    view_.reset();
}

// Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Keeps this controller alive while the hooks run, in case they release its last owner.
    auto keep = shared_from_this();
    if (appearing) {
        // A repeated request in the same direction is ignored, but a disappearing controller may
        // be turned back to appearing.
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared)
            return;
        // Loads the view first so viewWillAppear can touch it.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared)
            return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    // Ends only a transition in progress; from a settled state neither this controller nor its
    // children hear anything.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& child : appearanceChildren())
        child->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
    std::vector<std::shared_ptr<ViewController>> list;
    if (!view_)
        return list;
    for (auto& child : children_) {
        // A child whose view lies outside this view does not follow its appearance.
        if (child->view_ && child->view_->isDescendantOfView(*view_))
            list.push_back(child);
    }
    return list;
}

std::vector<std::shared_ptr<ViewController>> ViewController::unmanagedChildrenOnView() const {
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& child : ViewController::appearanceChildren()) {
        if (!managesAppearanceOf(*child))
            list.push_back(child);
    }
    return list;
}

bool ViewController::shownByParent() const {
    auto parent = parent_.lock();
    // Not shown by the parent when there is no parent, the parent manages it, either view is
    // absent, both share one view, or its view is outside the parent's.
    if (!parent || parent->managesAppearanceOf(*this) || !view_ || !parent->view_ ||
        view_ == parent->view_ || !view_->isDescendantOfView(*parent->view_)) {
        return false;
    }
    return parent->appearance_ == Appearance::Appearing ||
           parent->appearance_ == Appearance::Appeared;
}

void ViewController::viewDidMoveInTree() {
    auto parent = parent_.lock();
    if (!parent || parent->managesAppearanceOf(*this))
        return;
    auto keep = shared_from_this();
    bool shown = appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
    // With the parent shown, a child view arriving begins appearing; it also ends at once only
    // when the parent has already appeared.
    if (shownByParent() && !shown) {
        beginAppearanceTransition(true, false);
        // A parent still appearing ends the child's transition with its own.
        if (parent->appearance_ == Appearance::Appeared)
            endAppearanceTransition();
    } else if (!shownByParent() && shown) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// Relations

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Starts at the parent, so this controller itself never counts.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p))
            return tabs;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto vc = shared_from_this();
    while (auto p = vc->parent_.lock())
        vc = p;
    return vc;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    // The first presenting_ link found on this controller or an ancestor.
    for (auto vc = std::const_pointer_cast<ViewController>(shared_from_this()); vc;
         vc = vc->parent_.lock()) {
        if (auto p = vc->presenting_.lock())
            return p;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    if (presented_)
        return presented_;
    // A controller inside a presenter's tree sees what its root presented.
    auto root = const_cast<ViewController*>(this)->rootAncestor();
    return root->presented_;
}

std::shared_ptr<Storyboard> ViewController::storyboard() const {
    for (auto vc = std::const_pointer_cast<ViewController>(shared_from_this()); vc;
         vc = vc->parent_.lock()) {
        if (vc->storyboard_)
            return vc->storyboard_;
    }
    return nullptr;
}

// Containment

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Null, itself, or a child already here is ignored.
    if (!child || child.get() == this || child->parent_.lock().get() == this)
        return;
    auto keep = child;
    // Detaching from any old parent first lets that parent send disappearance before the new link
    // is made.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weak_from_this();
    // The view may be in place before the child is added.
    child->viewDidMoveInTree();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent)
        return;
    auto keep = shared_from_this();
    // Read before the link is cut, since shownByParent is always false without a parent.
    bool leavesScreen = shownByParent();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    if (leavesScreen) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    // Called after any disappearance has ended.
    didMoveToParentViewController(nullptr);
}

// Transitions

void ViewController::performSegueWithIdentifier(const std::string& identifier,
                                                const Sender& sender) {
    auto board = storyboard();
    if (!board) {
        foundation::logLine("ui: " + className() + " has no storyboard for the transition \"" +
                            identifier + "\"");
        return;
    }
    board->performSegue(*this, identifier, sender);
}

void ViewController::runTransition(bool animated, std::function<void()> finish) {
    // Any pending transition finishes first, so its finish runs before this one is stored.
    finishPendingTransition();
    transitionFinish_ = std::move(finish);
    std::weak_ptr<ViewController> weak = weak_from_this();
    transitionTimer_ = foundation::RunLoop::main().scheduleTimer(
        animated ? kTransitionDuration : 0, false, [weak](foundation::Timer&) {
            if (auto self = weak.lock())
                self->finishPendingTransition();
        });
}

void ViewController::finishPendingTransition() {
    if (transitionTimer_) {
        transitionTimer_->invalidate();
        transitionTimer_.reset();
    }
    // Moved out before the call, so a finish that starts another transition does not lose or rerun
    // it.
    auto finish = std::move(transitionFinish_);
    transitionFinish_ = nullptr;
    if (finish)
        finish();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, std::function<void()> completion) {
    auto presenter = rootAncestor();
    // Refuses a controller that is a child or already presented.
    if (!controller || controller->parent_.lock() || controller->presenting_.lock()) {
        foundation::logLine("ui: " + className() + " cannot present a controller that is shown");
        return;
    }
    if (presenter->presented_) {
        foundation::logLine("ui: " + className() + " is already presenting " +
                            presenter->presented_->className());
        return;
    }
    presenter->finishPendingTransition();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;

    // The view is sized to the window and added to it; without a window only the default frame is
    // set.
    auto window = presenter->view_ ? presenter->view_->window() : nullptr;
    auto v = controller->view();
    v->setFrame(window ? window->bounds() : Window::defaultFrame());
    if (window)
        window->addSubview(v);

    // Appearance steps run only if the presenter is on screen; the finish then ends both.
    bool onScreen = presenter->appearance_ == Appearance::Appeared ||
                    presenter->appearance_ == Appearance::Appearing;
    if (onScreen) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weakPresenter = presenter;
    std::weak_ptr<ViewController> weakPresented = controller;
    presenter->runTransition(
        animated, [weakPresenter, weakPresented, onScreen, completion = std::move(completion)] {
            auto presenter = weakPresenter.lock();
            auto presented = weakPresented.lock();
            if (onScreen && presenter && presented) {
                presenter->endAppearanceTransition();
                presented->endAppearanceTransition();
            }
            if (completion)
                completion();
        });
}

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
    auto root = rootAncestor();
    if (root->presented_) {
        root->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = root->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    finishPendingTransition();
    auto presented = presented_;
    if (!presented)
        return;
    // What the presented controller presents itself closes with it.
    if (presented->presented_) {
        presented->dismissPresented(false, {});
        presented->finishPendingTransition();
    }
    // Settles any transition the presented controller itself has pending before its appearance is
    // read.
    presented->finishPendingTransition();
    bool onScreen = presented->appearance_ == Appearance::Appeared ||
                    presented->appearance_ == Appearance::Appearing;
    if (onScreen) {
        presented->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    runTransition(animated,
                  [weakSelf, presented, onScreen, completion = std::move(completion)]() mutable {
                      auto self = weakSelf.lock();
                      // The view leaves only in the finish, so it stays visible for the animation.
                      if (presented->view_)
                          presented->view_->removeFromSuperview();
                      if (onScreen) {
                          presented->endAppearanceTransition();
                          if (self)
                              self->endAppearanceTransition();
                      }
                      // Clears presented_ only if no other controller has been presented
                      // meanwhile.
                      if (self && self->presented_ == presented)
                          self->presented_.reset();
                      presented->presenting_.reset();
                      presented.reset();  // closed: let it go before the completion runs
                      if (completion)
                          completion();
                  });
}

}  // namespace ui
