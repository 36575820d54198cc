/*
 * Keeps a list of tab controllers as children and shows only the selected one's view, inserted at
 * index 0 under the tab bar and sized to the area above it. While on screen, switching tabs drives
 * the appearance calls in a fixed order: old begins disappearing, new begins appearing, old ends,
 * then new ends. The tab buttons are rebuilt from each tab's tabBarItem whenever the list changes,
 * and each button is tagged with its index so a tap selects that tab through setSelectedIndex.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Window.h"

namespace ui {

TabBarController::TabBarController() {
    gfx::Rect screen = Window::defaultFrame();
    // The bar is pinned to the bottom of the default window frame. In a frame 568 high it sits at
    // y 519, 49 high.
    tabBar_ =
        TabBar::create({0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
}

std::shared_ptr<TabBarController> TabBarController::create() {
    return std::shared_ptr<TabBarController>(new TabBarController());
}

gfx::Rect TabBarController::contentFrame() const {
    // Before the view exists, the default window frame is used. The content area is the full
    // height minus the bar's 49.
    gfx::Rect b = view_ ? view_->bounds() : Window::defaultFrame();
    return {0, 0, b.width(), b.height() - TabBar::kHeight};
}

void TabBarController::loadView() {
    auto v = View::create(Window::defaultFrame());
    v->setBackgroundColor(gfx::Color::whiteColor());
    setView(v);
    if (auto selected = selectedViewController()) {
        auto sv = selected->view();
        sv->setFrame(contentFrame());
        v->addSubview(sv);
    }
    // The bar is added last, so it stays above the tab's view.
    v->addSubview(tabBar_);
}

// Unselected tabs are left out, so only the selected tab and the unmanaged children receive
// appearance calls.
std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    std::vector<std::shared_ptr<ViewController>> list;
    if (auto selected = selectedViewController())
        list.push_back(selected);
    for (auto& child : unmanagedChildrenOnView())
        list.push_back(child);
    return list;
}

// Matches controllers by identity, not by value.
bool TabBarController::managesAppearanceOf(const ViewController& child) const {
    return std::any_of(tabs_.begin(), tabs_.end(), [&](auto& tab) { return tab.get() == &child; });
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    // Null when the list is empty, since index 0 is then out of range.
    return selectedIndex_ < tabs_.size() ? tabs_[selectedIndex_] : nullptr;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool) {
    auto keep = shared_from_this();
    auto old = selectedViewController();
    bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // Only while on screen, where Appearing counts as on screen, does the old tab get a
    // disappearance begun before its view is removed.
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    if (old && old->view_)
        old->view_->removeFromSuperview();
    auto previous = tabs_;
    // Iterates a copy, so tabs_ can change during the removal calls without breaking the loop.
    for (auto& vc : previous)
        vc->removeFromParentViewController();
    tabs_.clear();
    for (auto& vc : controllers) {
        // Null entries are dropped. managesAppearanceOf checks tabs_ as it fills, so a controller
        // listed twice is kept only once.
        if (vc && !managesAppearanceOf(*vc))
            tabs_.push_back(vc);
    }
    for (auto& vc : tabs_)
        addChildViewController(vc);
    // A new list always selects its first tab.
    selectedIndex_ = 0;
    rebuildTabButtons();
    auto now = selectedViewController();
    if (now && view_) {
        auto v = now->view();
        v->setFrame(contentFrame());
        // Index 0 keeps the tab's view under the tab bar.
        view_->insertSubview(v, 0);
    }
    if (now && onScreen)
        now->beginAppearanceTransition(true, false);
    if (old && onScreen)
        old->endAppearanceTransition();
    if (now && onScreen)
        now->endAppearanceTransition();
    // Each tab hears that it moved to this parent only after the appearance calls have finished.
    for (auto& vc : tabs_)
        vc->didMoveToParentViewController(this);
}

void TabBarController::setSelectedIndex(std::size_t index) {
    // An out-of-range or unchanged index does nothing, so no callbacks are sent.
    if (index >= tabs_.size() || index == selectedIndex_)
        return;
    auto keep = shared_from_this();
    auto old = selectedViewController();
    selectedIndex_ = index;
    tabBar_->setSelectedIndex(index);
    auto now = selectedViewController();
    bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // The views are swapped only once the controller's view is loaded.
    if (view_) {
        if (old && old->view_)
            old->view_->removeFromSuperview();
        auto v = now->view();
        v->setFrame(contentFrame());
        view_->insertSubview(v, 0);
    }
    if (onScreen) {
        old->beginAppearanceTransition(false, false);
        now->beginAppearanceTransition(true, false);
        old->endAppearanceTransition();
        now->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(
    const std::shared_ptr<ViewController>& controller) {
    auto& list = tabs_;
    // A controller that is not in the list changes nothing.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == controller)
            setSelectedIndex(i);
    }
}

void TabBarController::rebuildTabButtons() {
    std::vector<std::shared_ptr<Button>> buttons;
    auto& list = tabs_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto& item = list[i]->tabBarItem();
        auto b = Button::create();
        // The tag is the tab's index, which onTabButton turns back into a selection.
        b->setTag(static_cast<int>(i));
        // An empty item title falls back to the controller's own title.
        b->setTitle(item.title.empty() ? list[i]->title() : item.title);
        if (item.image)
            b->setImage(item.image);
        if (item.selectedImage)
            b->setImage(item.selectedImage, ControlState::Selected);
        b->addTarget(this, &TabBarController::onTabButton, ControlEvent::TouchUpInside);
        buttons.push_back(b);
    }
    tabBar_->setButtons(std::move(buttons));
    tabBar_->setSelectedIndex(selectedIndex_);
}

void TabBarController::onTabButton(Button& button) {
    setSelectedIndex(static_cast<std::size_t>(button.tag()));
}

}  // namespace ui
