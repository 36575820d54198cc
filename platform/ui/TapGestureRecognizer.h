#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TargetAction.h"

namespace ui {

// Recognises a tap on its view and tells its targets (held weakly, each pair once).
class TapGestureRecognizer : public GestureRecognizer {
  public:
    static std::shared_ptr<TapGestureRecognizer> create();
    // action: a member taking the recogniser by reference, or taking nothing.
    template <class T, class A>
    static std::shared_ptr<TapGestureRecognizer> create(const std::shared_ptr<T>& target,
                                                        A action) {
        auto r = create();
        r->addTarget(target, action);
        return r;
    }

    template <class T, class C, class S>
    void addTarget(const std::shared_ptr<T>& target, void (C::*action)(S&)) {
        actions_.add(target, action, 1);
    }
    template <class T, class C>
    void addTarget(const std::shared_ptr<T>& target, void (C::*action)()) {
        actions_.add(target, action, 1);
    }
    template <class T, class C, class S>
    void removeTarget(const std::shared_ptr<T>& target, void (C::*action)(S&)) {
        actions_.remove(target, action, 1);
    }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

    void recognize() override;

  protected:
    TapGestureRecognizer() = default;

  private:
    TargetActionList<GestureRecognizer> actions_;
    int tapsRequired_ = 1;
};

}  // namespace ui
