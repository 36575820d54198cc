#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

namespace ui {

// An on/off switch; a user's toggle sends ValueChanged, setting it in code does not.
class Switch : public Control {
  public:
    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const gfx::Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& color) { onTint_ = color; }

    // A user's flick: changes the value and sends ValueChanged (nothing when disabled).
    bool toggle();

  protected:
    explicit Switch(const gfx::Rect& frame);

  private:
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgba(0.3, 0.85, 0.39);
};

}  // namespace ui
