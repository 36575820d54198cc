#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The root of a view tree on the screen; it shows its root controller's view.
class Window : public View {
  public:
    static std::shared_ptr<Window> create(const gfx::Rect& frame = defaultFrame());
    static gfx::Rect defaultFrame() { return {0, 0, 375, 667}; }
    // The windows alive now, oldest first.
    static std::vector<std::shared_ptr<Window>> windows();

    // The root controller's view fills the window; the window owns the controller.
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Shows the window: the root controller appears (viewDidAppear from the loop).
    void makeKeyAndVisible();
    bool isVisible() const { return visible_; }
    // The screen the user sees: through what is presented, the top of navigation stacks and the
    // selected tab.
    std::shared_ptr<ViewController> visibleViewController() const;

  protected:
    explicit Window(const gfx::Rect& frame);

  private:
    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
};

}  // namespace ui
