/*
 * Declares a reusable collection header built only through create, with a default frame of 375 by
 * 40, and dequeued under kReuseId.
 */
#pragma once

#include <memory>

#include "platform/ui/CollectionViewReusableView.h"
#include "platform/ui/Label.h"

// A section title of the performance plan.
class PlayPlanTitle : public ui::CollectionViewReusableView {
  public:
    static std::shared_ptr<PlayPlanTitle> create(const gfx::Rect& frame = {0, 0, 375, 40});

    std::weak_ptr<ui::Label> uiTitle;

    static constexpr const char* kReuseId = "PlayPlanTitle";

  protected:
    explicit PlayPlanTitle(const gfx::Rect& frame);
};
