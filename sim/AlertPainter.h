#pragma once

#include <memory>
#include <vector>

namespace gfx {
class Canvas;
}
namespace ui {
class AlertView;
}

namespace sim {

// Draws the shown alerts over a drawn screen, as the platform shows them: the screen dimmed,
// a rounded box with the title, the message and a row of buttons. Alerts are not views, so the
// renderer of view trees does not draw them.
class AlertPainter {
  public:
    static void paint(gfx::Canvas& canvas,
                      const std::vector<std::shared_ptr<ui::AlertView>>& alerts);
};

}  // namespace sim
