/*
 * Builds constraints and, on a real change to constant or active state, asks the owning view to
 * lay out again. Views are held weakly throughout, so a constraint never keeps its items or owner
 * alive.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/View.h"

namespace ui {

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<View>& first,
                                                           Attribute attribute,
                                                           const std::shared_ptr<View>& second,
                                                           Attribute secondAttribute,
                                                           double multiplier, double constant) {
    std::shared_ptr<LayoutConstraint> c(new LayoutConstraint());
    c->first_ = first;
    c->attribute_ = attribute;
    c->second_ = second;
    // Without a second view the second attribute is forced to NotAnAttribute, whatever was passed.
    c->secondAttribute_ = second ? secondAttribute : Attribute::NotAnAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<View>& first,
                                                           Attribute attribute, double constant) {
    // No second item and multiplier 1, so the attribute equals the constant alone.
    return create(first, attribute, nullptr, Attribute::NotAnAttribute, 1.0, constant);
}

void LayoutConstraint::setConstant(double constant) {
    // Exact equality check; setting the same value causes no relayout.
    if (constant == constant_)
        return;
    constant_ = constant;
    ownerNeedsLayout();
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    ownerNeedsLayout();
}

void LayoutConstraint::ownerNeedsLayout() {
    // Does nothing when no view owns the constraint yet or the owner has gone.
    if (auto owner = owner_.lock())
        owner->setNeedsLayout();
}

}  // namespace ui
