/*
 * Builds the seat row from three labels at fixed positions and fills them from one JSON seat
 * record.
 */
#include "ticket/eTicketSeatCell.h"

#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"

// The 375×40 frame is fixed, and rows do not highlight when tapped.
eTicketSeatCell::eTicketSeatCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, 40}) {
    setSelectionStyle(SelectionStyle::None);
}

std::shared_ptr<eTicketSeatCell> eTicketSeatCell::create() {
    // Uses plain new because the constructor is private and make_shared cannot reach it.
    auto cell = std::shared_ptr<eTicketSeatCell>(new eTicketSeatCell());
    cell->uiArea = ordercell::addLabel(*cell, {12, 10, 120, 20});
    cell->uiSeat = ordercell::addLabel(*cell, {132, 10, 120, 20});
    // The price label spans 252 to 363, leaving a 12-point right margin in the 375-wide cell,
    // matching area's left inset.
    cell->uiPrice = ordercell::addLabel(*cell, {252, 10, 111, 20}, 14, ordercell::textColor(),
                                        ui::TextAlignment::Right);
    return cell;
}

void eTicketSeatCell::assignData(const nlohmann::json& data) {
    // A label that has already been released is skipped rather than dereferenced.
    if (auto label = uiArea.lock())
        label->setText(recordText(data, "area"));
    if (auto label = uiSeat.lock())
        label->setText(recordText(data, "seat"));
    if (auto label = uiPrice.lock())
        label->setText(recordText(data, "price"));
}
