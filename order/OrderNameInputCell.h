#pragma once

#include <memory>

#include "order/OrderCell.h"
#include "platform/ui/TextField.h"

class OrderNameInputCell : public OrderCell<OrderNameInputCell> {
  public:
    static constexpr const char* kClassName = "OrderNameInputCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderNameInputCell> create();

    std::weak_ptr<ui::TextField> uiInput;

    // A reused cell's field is prefilled again; a new one comes empty, as the nib has it.
    static std::shared_ptr<OrderNameInputCell> cellFromXIB(ui::TableView& table);

  private:
    OrderNameInputCell() = default;
};
