/*
 * Builds a row with one fixed hint label and a disclosure arrow. No reference to the label is
 * kept, since nothing changes it later.
 */
#include "order/OrderAddressSelectCell.h"

#include "order/OrderCellViews.h"

std::shared_ptr<OrderAddressSelectCell> OrderAddressSelectCell::create() {
    auto cell = std::shared_ptr<OrderAddressSelectCell>(new OrderAddressSelectCell());
    ordercell::addLabel(*cell, {12, 12, 320, 20}, 14, ordercell::hintColor())
        ->setText("请选择收货地址");
    cell->setAccessoryType(AccessoryType::DisclosureIndicator);
    return cell;
}
