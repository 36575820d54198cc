#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Button.h"

namespace ui {

// A button that a screen puts in the navigation bar through its navigation item. The item owns
// its button; the screen wires the button's actions as for any other button.
class BarButtonItem {
  public:
    static std::shared_ptr<BarButtonItem> create(const std::string& title);
    // The look of the bar's own back button: the arrow before the title.
    static std::shared_ptr<BarButtonItem> createBack(const std::string& title = kBackTitle);
    // The same, with the button sending `action` to `target` when tapped.
    template <typename T, typename A>
    static std::shared_ptr<BarButtonItem> create(const std::string& title, T&& target, A action) {
        return wired(create(title), std::forward<T>(target), action);
    }
    template <typename T, typename A>
    static std::shared_ptr<BarButtonItem> createBack(T&& target, A action) {
        return wired(createBack(), std::forward<T>(target), action);
    }

    static constexpr const char* kBackTitle = "返回";

    const std::shared_ptr<Button>& button() const { return button_; }
    std::string title() const { return button_->currentTitle(); }

    // The arrow of the back look, drawn once.
    static std::shared_ptr<gfx::Image> backIndicatorImage();

  private:
    explicit BarButtonItem(std::shared_ptr<Button> button);
    template <typename T, typename A>
    static std::shared_ptr<BarButtonItem> wired(std::shared_ptr<BarButtonItem> item, T&& target,
                                                A action) {
        item->button()->addTarget(std::forward<T>(target), action, ControlEvent::TouchUpInside);
        return item;
    }
    std::shared_ptr<Button> button_;
};

}  // namespace ui
