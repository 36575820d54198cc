#pragma once

#include <memory>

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

  protected:
    GestureRecognizer() = default;

  private:
    friend class View;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
};

}  // namespace ui
