/*
 * Builds the coupon row: a name line, a smaller hint-coloured expiry line under it, and a 20-point
 * image view at the right for the radio mark, which the picker sets per row.
 */
#include "order/TicketSelectedCell.h"

#include "order/OrderCellViews.h"

std::shared_ptr<TicketSelectedCell> TicketSelectedCell::create() {
    auto cell = std::shared_ptr<TicketSelectedCell>(new TicketSelectedCell());
    cell->uiName = ordercell::addLabel(*cell, {12, 4, 300, 20}, 15);
    cell->uiExpDate = ordercell::addLabel(*cell, {12, 24, 300, 16}, 12, ordercell::hintColor());
    auto mark = ui::ImageView::create(gfx::Rect{335, 12, 20, 20});
    cell->contentView()->addSubview(mark);
    cell->uiSelectedImg = mark;
    return cell;
}
