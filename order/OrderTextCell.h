/*
 * Declares a 44-point row cell with a title label and a value label. Instances come only from
 * create(), since the constructor is private.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

#include "platform/ui/Label.h"

class OrderTextCell : public OrderCell<OrderTextCell> {
  public:
    static constexpr const char* kClassName = "OrderTextCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderTextCell> create();

    std::weak_ptr<ui::Label> uiTitle;
    std::weak_ptr<ui::Label> uiValue;

  private:
    OrderTextCell() = default;
};
