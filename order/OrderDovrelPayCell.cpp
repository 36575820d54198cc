#include "order/OrderDovrelPayCell.h"

#include "order/OrderCellViews.h"

std::shared_ptr<OrderDovrelPayCell> OrderDovrelPayCell::create() {
    auto cell = std::shared_ptr<OrderDovrelPayCell>(new OrderDovrelPayCell());
    // The brand's own payment is shown but cannot be chosen.
    auto title = ordercell::addLabel(*cell, {12, 12, 300, 20}, 14, ordercell::hintColor());
    title->setText("岚渡支付（暂未开放）");
    cell->uiTitle = title;
    return cell;
}
