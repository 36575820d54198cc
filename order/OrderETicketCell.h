#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "order/OrderCell.h"
#include "platform/ui/Label.h"

// The coupon row of an editable order without saving: how many coupons the order can take.
class OrderETicketCell : public OrderCell<OrderETicketCell> {
  public:
    static constexpr const char* kClassName = "OrderETicketCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderETicketCell> create();

    std::weak_ptr<ui::Label> uiValue;

    // Every entry counts, whatever its coupon type; none or a non-array counts 0.
    void assginData(ui::TableView& table, const nlohmann::json& ticketAry);

  private:
    OrderETicketCell() = default;
};
