/*
 * Declares a 44-point payment-method row whose one button is held weakly in uiButton. Construction
 * goes through create() only.
 */
#pragma once

#include <memory>

#include "order/OrderCell.h"

#include "platform/ui/Button.h"

class OrderWeChatPayCell : public OrderCell<OrderWeChatPayCell> {
  public:
    static constexpr const char* kClassName = "OrderWeChatPayCell";
    static constexpr double kHeight = 44;
    static std::shared_ptr<OrderWeChatPayCell> create();

    std::weak_ptr<ui::Button> uiButton;

  private:
    OrderWeChatPayCell() = default;
};
