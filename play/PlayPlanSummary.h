#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewReusableView.h"
#include "platform/ui/Label.h"

// The foot of the prices: the ticket count between its minus and plus, and the sum.
class PlayPlanSummary : public ui::CollectionViewReusableView {
  public:
    static std::shared_ptr<PlayPlanSummary> create(const gfx::Rect& frame = {0, 0, 375, 80});

    std::weak_ptr<ui::Button> uiMinusBtn;
    std::weak_ptr<ui::Button> uiPlusBtn;
    std::weak_ptr<ui::Label> uiNumber;
    std::weak_ptr<ui::Label> uiSummary;

    static constexpr const char* kReuseId = "PlayPlanSummary";

  protected:
    explicit PlayPlanSummary(const gfx::Rect& frame);
};
