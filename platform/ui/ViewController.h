#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarController;
class Storyboard;
class StoryboardSegue;

// What a sender of a transition or action may be: any shared object, or none.
using Sender = std::shared_ptr<void>;

// The title and icons a controller shows in a tab bar.
struct TabBarItem {
    std::string title;
    std::shared_ptr<gfx::Image> image;
    std::shared_ptr<gfx::Image> selectedImage;
};

// A screen: it owns its view (made lazily by loadView) and its child controllers; back
// references (parent, presenting controller) are weak. A screen is a subclass that builds its
// outlets in loadView and reacts in the life-cycle calls; overrides call the base version first.
class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    static std::shared_ptr<ViewController> create();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The class name a storyboard knows this controller by.
    virtual std::string className() const { return "ViewController"; }

    // The view, loaded on first use: loadView, then viewDidLoad.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    // Lets go of a loaded view that is not on screen (the next view() loads it again).
    void unloadViewIfHidden();

    // The nib the view comes from: when set, the default loadView builds the nib with this
    // controller as owner (the builder wires its outlets and actions) and takes the nib's first
    // top-level view as the view, unless the builder set one.
    const std::string& nibName() const { return nibName_; }
    void setNibName(std::string name) { nibName_ = std::move(name); }

    // Life cycle.
    virtual void loadView();  // from the nib if named, else a plain white view of the window's size
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    // Starts or ends an appearance change: calls the will/did methods once (repeated calls in
    // the same direction are ignored) and forwards them to appearanceChildren().
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // The children that share this controller's appearance: by default the children whose views
    // are inside this view; containers narrow it (the top of a stack, the selected tab).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    // What the navigation bar shows while this controller is the top of a stack.
    NavigationItem& navigationItem() { return navigationItem_; }
    const NavigationItem& navigationItem() const { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsInsets_ = adjusts; }

    // Relations.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<Storyboard> storyboard() const;
    void setStoryboard(std::shared_ptr<Storyboard> storyboard) {
        storyboard_ = std::move(storyboard);
    }

    // Child containment: the parent owns the child; the child's view is the caller's to place.
    // A child whose view is inside its parent's view on screen gets its appearance calls as the
    // view is added (or the child, when the view is there first) and its disappearance calls as
    // the view is removed (or the child). Containers place the views of the children they manage
    // and call those children's appearance themselves.
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual bool managesAppearanceOf(const ViewController& /*child*/) const { return false; }
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}

    // Storyboard transitions: makes the destination, calls prepareForSegue, then pushes or
    // presents it. An unknown identifier logs one line and does nothing.
    virtual void performSegueWithIdentifier(const std::string& identifier, const Sender& sender);
    virtual void prepareForSegue(StoryboardSegue& /*segue*/, const Sender& /*sender*/) {}

    // Modal presentation over the whole screen. The completion runs from the run loop once the
    // transition has ended (after 0.3 s when animated).
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself. The
    // completion runs after the presented controller has closed and been let go.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    // Seconds an animated transition takes.
    static constexpr double kTransitionDuration = 0.3;

  protected:
    ViewController();

    // Runs `finish` after the transition (from the loop: at once when not animated). A later
    // transition of the same controller first finishes the pending one.
    void runTransition(bool animated, std::function<void()> finish);
    void finishPendingTransition();
    // The controller at the top of this one's parent chain (itself when it has no parent).
    std::shared_ptr<ViewController> rootAncestor();

    // The children whose appearance follows this controller's without a container managing it:
    // those whose views are inside this view.
    std::vector<std::shared_ptr<ViewController>> unmanagedChildrenOnView() const;

  private:
    friend class NavigationController;
    friend class TabBarController;
    friend class View;
    void dismissPresented(bool animated, std::function<void()> completion);
    // The view entered or left a superview: a child follows its parent's appearance.
    void viewDidMoveInTree();
    bool shownByParent() const;

    std::string nibName_;
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool adjustsInsets_ = true;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;

    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<Storyboard> storyboard_;

    std::shared_ptr<foundation::Timer> transitionTimer_;
    std::function<void()> transitionFinish_;
};

}  // namespace ui
