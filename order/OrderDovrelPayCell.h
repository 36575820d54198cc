/*
 * A 44-point payment row with a single greyed title label, held weakly in uiTitle.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

#include "platform/ui/Label.h"

class OrderDovrelPayCell : public OrderCell<OrderDovrelPayCell> {
  public:
    static constexpr const char* kClassName = "OrderDovrelPayCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderDovrelPayCell> create();

    std::weak_ptr<ui::Label> uiTitle;

  private:
    OrderDovrelPayCell() = default;
};
