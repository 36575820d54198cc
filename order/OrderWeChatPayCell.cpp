/*
 * Builds a payment-method row: a fixed caption label, and a 44-point square button against the
 * right edge that is kept in uiButton.
 */
#include "order/OrderWeChatPayCell.h"

#include "order/OrderCellViews.h"

#include "platform/ui/Button.h"

std::shared_ptr<OrderWeChatPayCell> OrderWeChatPayCell::create() {
    auto cell = std::shared_ptr<OrderWeChatPayCell>(new OrderWeChatPayCell());
    ordercell::addLabel(*cell, {12, 12, 300, 20})->setText("微信支付");
    auto button = ui::Button::create({319, 0, 44, 44});
    cell->contentView()->addSubview(button);
    cell->uiButton = button;
    return cell;
}
