/*
 * OrderCells cell, 44 high, with its class name as reuse identifier and no data to fill.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

class OrderAddressSelectCell : public OrderCell<OrderAddressSelectCell> {
  public:
    static constexpr const char* kClassName = "OrderAddressSelectCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderAddressSelectCell> create();

  private:
    OrderAddressSelectCell() = default;
};
