/*
 * Keeps weak track of every window and places a root controller's view in its window. Setting a
 * root while visible swaps views between disappearance and appearance calls. While hidden, setting
 * a root only stores it. makeKeyAndVisible later places the view and ends its appearance on a
 * later loop pass. visibleViewController walks from the root through presentations, navigation
 * tops and selected tabs.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace ui {

namespace {
// Entries are weak, so the list never keeps a window alive. Expired ones are pruned on each
// create.
std::vector<std::weak_ptr<Window>>& registry() {
    static std::vector<std::weak_ptr<Window>> list;
    return list;
}
}  // namespace

Window::Window(const gfx::Rect& frame) : View(frame) {}

std::shared_ptr<Window> Window::create(const gfx::Rect& frame) {
    std::shared_ptr<Window> window(new Window(frame));
    auto& list = registry();
    std::erase_if(list, [](const std::weak_ptr<Window>& w) { return w.expired(); });
    list.push_back(window);
    return window;
}

std::vector<std::shared_ptr<Window>> Window::windows() {
    std::vector<std::shared_ptr<Window>> live;
    for (auto& w : registry()) {
        if (auto window = w.lock())
            live.push_back(window);
    }
    return live;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // Setting the same controller again makes no appearance calls.
    if (controller == root_)
        return;
    auto old = root_;
    // Will-disappear comes before the view is removed and did-disappear after, and both happen
    // only while the window is shown.
    if (old) {
        if (visible_)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (visible_)
            old->endAppearanceTransition();
    }
    root_ = std::move(controller);
    // While hidden, the new root's view is neither loaded nor placed until makeKeyAndVisible.
    if (root_ && visible_) {
        auto v = root_->view();
        v->setFrame(bounds());
        insertSubview(v, 0);
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    // A second call does nothing.
    if (visible_)
        return;
    visible_ = true;
    if (!root_)
        return;
    auto v = root_->view();
    v->setFrame(bounds());
    insertSubview(v, 0);
    root_->beginAppearanceTransition(true, false);
    std::weak_ptr<ViewController> weak = root_;
    // viewDidAppear waits for the loop. The weak pointer avoids keeping a root that is replaced
    // and freed before then.
    foundation::RunLoop::main().defer([weak] {
        if (auto root = weak.lock())
            root->endAppearanceTransition();
    });
}

std::shared_ptr<ViewController> Window::visibleViewController() const {
    auto vc = root_;
    while (vc) {
        // A presented controller is followed only if it names vc as its presenter. For example, a
        // presented tab bar whose selected tab is a stack with top X yields X.
        if (auto presented = vc->presentedViewController();
            presented && presented->presentingViewController() == vc) {
            vc = presented;
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc);
                   nav && nav->topViewController()) {
            vc = nav->topViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc);
                   tabs && tabs->selectedViewController()) {
            vc = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return vc;
}

}  // namespace ui
