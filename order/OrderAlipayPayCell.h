/*
 * OrderCells cell, 44 high, reused under its class name, holding its single button only weakly.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

#include "platform/ui/Button.h"

class OrderAlipayPayCell : public OrderCell<OrderAlipayPayCell> {
  public:
    static constexpr const char* kClassName = "OrderAlipayPayCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderAlipayPayCell> create();

    std::weak_ptr<ui::Button> uiButton;

  private:
    OrderAlipayPayCell() = default;
};
