/*
 * Builds the two-label row cell: a title on the left and a right-aligned value on the same
 * 12-point line, each kept in a weak field.
 */
#include "order/OrderTextCell.h"

#include "order/OrderCellViews.h"

std::shared_ptr<OrderTextCell> OrderTextCell::create() {
    auto cell = std::shared_ptr<OrderTextCell>(new OrderTextCell());
    cell->uiTitle = ordercell::addLabel(*cell, {12, 12, 160, 20});
    cell->uiValue = ordercell::addLabel(*cell, {175, 12, 188, 20}, 14, ordercell::textColor(),
                                        ui::TextAlignment::Right);
    return cell;
}
