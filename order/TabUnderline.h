#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

// The brand-coloured bar under the chosen one of two coupon tabs (the picker and the coupons
// screen draw it the same way).
namespace tabunderline {

// Two points high along the bottom of `bar`, as wide as `button`; empty when either is gone.
gfx::Rect frameUnder(const std::weak_ptr<ui::View>& bar, const std::weak_ptr<ui::Button>& button);

// Replaces `old` with a fresh bar under `button`; returns the new bar (none when `bar` is gone).
std::weak_ptr<ui::View> place(const std::weak_ptr<ui::View>& bar,
                              const std::weak_ptr<ui::View>& old,
                              const std::weak_ptr<ui::Button>& button);

// Slides the existing bar under `button`.
void moveUnder(const std::weak_ptr<ui::View>& underline, const std::weak_ptr<ui::View>& bar,
               const std::weak_ptr<ui::Button>& button);

}  // namespace tabunderline
