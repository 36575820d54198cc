#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;

// A recogniser attached to a view (the view owns it; the recogniser refers back weakly).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    virtual ~GestureRecognizer() = default;

    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The gesture was recognised: tell the targets.
    virtual void recognize() = 0;

    // Where the gesture happened, in its view's coordinates; set by the input that drives it.
    gfx::Point location() const { return location_; }
    void setLocation(gfx::Point point) { location_ = point; }

  protected:
    GestureRecognizer() = default;

  private:
    friend class View;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
    gfx::Point location_;
};

}  // namespace ui
