#pragma once

#include <memory>

#include "platform/ui/TargetAction.h"
#include "platform/ui/View.h"

namespace ui {

// The events a control sends to its targets.
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// The states a control's look depends on (flags; Normal is none of them).
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasState(ControlState state, ControlState flag) {
    return (static_cast<unsigned>(state) & static_cast<unsigned>(flag)) != 0;
}

// A view that sends actions to targets on events. Targets are held weakly; adding the same
// target and action again is ignored.
class Control : public View {
  public:
    static std::shared_ptr<Control> create(const gfx::Rect& frame = {});

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;

    // action: a member of the target taking the sender (this control's class or a base) by
    // reference, or taking nothing. `target` may be a pointer to a base of the action's class.
    template <class T, class C, class S>
    void addTarget(const std::shared_ptr<T>& target, void (C::*action)(S&), ControlEvent events) {
        actions_.add(target, action, static_cast<unsigned>(events));
    }
    template <class T, class C>
    void addTarget(const std::shared_ptr<T>& target, void (C::*action)(), ControlEvent events) {
        actions_.add(target, action, static_cast<unsigned>(events));
    }
    // The same from inside the target's own members (the target must already be shared).
    template <class C, class A>
    void addTarget(C* target, A action, ControlEvent events) {
        addTarget(std::shared_ptr<C>(target->shared_from_this(), target), action, events);
    }
    template <class T, class C, class S>
    void removeTarget(const std::shared_ptr<T>& target, void (C::*action)(S&),
                      ControlEvent events) {
        actions_.remove(target, action, static_cast<unsigned>(events));
    }
    template <class T, class C>
    void removeTarget(const std::shared_ptr<T>& target, void (C::*action)(), ControlEvent events) {
        actions_.remove(target, action, static_cast<unsigned>(events));
    }
    // How many live target/action pairs answer the events.
    std::size_t actionCount(ControlEvent events) const {
        return actions_.count(static_cast<unsigned>(events));
    }

    // Sends the events to their targets now (the control stays alive until they return).
    void sendActionsForControlEvents(ControlEvent events);

  protected:
    explicit Control(const gfx::Rect& frame);
    // After enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

  private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    TargetActionList<Control> actions_;
};

}  // namespace ui
