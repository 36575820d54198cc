/*
 * Builds a section heading cell: one bold label spanning the row, set on a light grey background
 * that sets it apart from ordinary rows.
 */
#include "order/OrderTitleCell.h"

#include "order/OrderCellViews.h"

std::shared_ptr<OrderTitleCell> OrderTitleCell::create() {
    auto cell = std::shared_ptr<OrderTitleCell>(new OrderTitleCell());
    auto title = ordercell::addLabel(*cell, {12, 10, 351, 20}, 15);
    title->setFont(gfx::Font::boldSystemFont(15));
    cell->uiTitle = title;
    cell->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    return cell;
}
