/*
 * Declares the 36-point heading row cell with one weakly held title label. Only create() can build
 * one.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

#include "platform/ui/Label.h"

class OrderTitleCell : public OrderCell<OrderTitleCell> {
  public:
    static constexpr const char* kClassName = "OrderTitleCell";
    static constexpr double kHeight = 36;
    static std::shared_ptr<OrderTitleCell> create();

    std::weak_ptr<ui::Label> uiTitle;

  private:
    OrderTitleCell() = default;
};
