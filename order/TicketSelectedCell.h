/*
 * Declares the coupon picker's 44-point row cell. Its three views are held weakly, so callers lock
 * them before use, and only create() builds one.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A coupon of the coupon picker with its radio mark.
class TicketSelectedCell : public OrderCell<TicketSelectedCell> {
  public:
    static constexpr const char* kClassName = "TicketSelectedCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<TicketSelectedCell> create();

    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiExpDate;
    std::weak_ptr<ui::ImageView> uiSelectedImg;

  private:
    TicketSelectedCell() = default;
};
