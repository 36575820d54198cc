/*
 * Address row of the OrderCells family. OrderCell uses kClassName as the reuse identifier and
 * kHeight as both the frame height and the row height.
 */
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "order/OrderCell.h"
#include "platform/ui/Label.h"

// The chosen delivery address of an express order.
class OrderAddressCell : public OrderCell<OrderAddressCell> {
  public:
    static constexpr const char* kClassName = "OrderAddressCell";
    static constexpr double kHeight = 60;
    static std::shared_ptr<OrderAddressCell> create();

    std::weak_ptr<ui::Label> uiName;
    std::weak_ptr<ui::Label> uiPhone;
    std::weak_ptr<ui::Label> uiAddr;

    void assginData(ui::TableView& table, const nlohmann::json& data);

  private:
    OrderAddressCell() = default;
};
