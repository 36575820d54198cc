/*
 * Builds the coupon row (a fixed caption, a right-aligned brand-coloured label and a disclosure
 * arrow) and writes into that label how many coupon entries the row's data holds.
 */
#include "order/OrderETicketCell.h"

#include <fmt/format.h>

#include "order/OrderCellViews.h"

std::shared_ptr<OrderETicketCell> OrderETicketCell::create() {
    auto cell = std::shared_ptr<OrderETicketCell>(new OrderETicketCell());
    ordercell::addLabel(*cell, {12, 12, 160, 20})->setText("优惠券/礼品券");
    cell->uiValue = ordercell::addLabel(*cell, {175, 12, 170, 20}, 14, ordercell::brandColor(),
                                        ui::TextAlignment::Right);
    cell->setAccessoryType(AccessoryType::DisclosureIndicator);
    return cell;
}

void OrderETicketCell::assginData(ui::TableView& /*table*/, const nlohmann::json& ticketAry) {
    // With a three-entry array the label reads "3张可用"; a null or object value reads "0张可用".
    const std::size_t count = ticketAry.is_array() ? ticketAry.size() : 0;
    if (auto value = uiValue.lock())
        value->setText(fmt::format("{}张可用", count));
}
