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

  protected:
    explicit Window(const gfx::Rect& frame);
};

}  // namespace ui
