#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

// Screens side by side, one shown at a time above a tab bar. Its appearance calls reach the
// selected screen (so the selected screen hears them again when the tabs come back) and the
// children laid over it. The tabs are only what setViewControllers set: a child added over the
// tabs (an overlay panel) is not one of them.
class TabBarController : public ViewController {
  public:
    static std::shared_ptr<TabBarController> create();
    std::string className() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated = false);

    std::size_t selectedIndex() const { return selectedIndex_; }
    // Shows the screen at the index (nothing when out of range); the screens swap their
    // appearance calls at once.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    bool managesAppearanceOf(const ViewController& child) const override;

  protected:
    TabBarController();

  private:
    void onTabButton(Button& button);
    void rebuildTabButtons();
    gfx::Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<TabBar> tabBar_;
};

}  // namespace ui
