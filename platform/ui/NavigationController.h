#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A stack of screens. The stack are its children (it owns them). A push or pop calls, in order:
// the old top's viewWillDisappear, the new top's viewWillAppear, and after the transition (0.3 s
// when animated, else the next loop pass) the old top's viewDidDisappear and the new top's
// viewDidAppear. A popped screen is let go once its transition has ended.
// Unless hidden, the navigation bar stands across the top and the top screen's view fills the
// rest below it; the bar shows the top screen's navigation item and, when a screen lies below,
// a back button that pops the top one.
class NavigationController : public ViewController {
  public:
    static std::shared_ptr<NavigationController> create(
        const std::shared_ptr<ViewController>& root = nullptr);
    std::string className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Pushing a screen that is already in the stack is ignored.
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // None when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // The same; `completion` runs once the transition has ended (from the loop when nothing
    // was popped).
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(
        bool animated, std::function<void()> completion);
    // Pops the screens above `controller` (nothing when it is not in the stack).
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        const std::shared_ptr<ViewController>& controller, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    static constexpr double kNavigationBarHeight = NavigationBar::kHeight;
    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    // Every child is on the stack.
    bool managesAppearanceOf(const ViewController&) const override { return true; }

  protected:
    NavigationController();

  private:
    void transitionTo(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                      std::function<void()> completion = {});
    // Places the bar and the top screen's view, and shows the top screen's item in the bar.
    void layoutBar();

    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
};

}  // namespace ui
