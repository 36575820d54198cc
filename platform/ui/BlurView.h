#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {

// A view that shows what lies behind it blurred and tinted; the renderer does the blurring.
class BlurView : public View {
  public:
    static std::shared_ptr<BlurView> create(const gfx::Rect& frame = {});

    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double radius);
    const gfx::Color& tintColor() const { return tintColor_; }
    void setTintColor(const gfx::Color& color);

  protected:
    explicit BlurView(const gfx::Rect& frame) : View(frame) {}

  private:
    double blurRadius_ = 40;
    gfx::Color tintColor_ = gfx::Color::white(1.0, 0.3);
};

}  // namespace ui
