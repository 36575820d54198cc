#include "platform/ui/Window.h"

namespace ui {

namespace {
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

}  // namespace ui
