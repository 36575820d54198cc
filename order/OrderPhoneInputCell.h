#pragma once

#include <memory>

#include "order/OrderCell.h"
#include "platform/ui/TextField.h"

class OrderPhoneInputCell : public OrderCell<OrderPhoneInputCell> {
  public:
    static constexpr const char* kClassName = "OrderPhoneInputCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderPhoneInputCell> create();

    std::weak_ptr<ui::TextField> uiInput;

    // A reused cell's field is prefilled again; a new one comes empty, as the nib has it.
    static std::shared_ptr<OrderPhoneInputCell> cellFromXIB(ui::TableView& table);

  private:
    OrderPhoneInputCell() = default;
};
