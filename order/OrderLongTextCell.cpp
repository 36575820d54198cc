/*
 * Builds a multi-line label row whose height follows its text. calcHeight measures the text in the
 * label's font at the table's width less 16 points and adds 24. assginData gives the label exactly
 * the measured height, so 12 points stay free above and below.
 */
#include "order/OrderLongTextCell.h"

#include "order/OrderCellViews.h"
#include "platform/graphics/TextMeasure.h"

std::shared_ptr<OrderLongTextCell> OrderLongTextCell::create() {
    auto cell = std::shared_ptr<OrderLongTextCell>(new OrderLongTextCell());
    auto value = ordercell::addLabel(*cell, {8, 12, 359, 20}, kFontSize);
    value->setNumberOfLines(0);
    cell->uiValue = value;
    return cell;
}

void OrderLongTextCell::assginData(ui::TableView& table, const std::string& text) {
    auto value = uiValue.lock();
    if (!value)
        return;
    value->setText(text);
    value->setFrame({8, 12, table.frame().size.width - 16, calcHeight(table, text) - 24});
}

double OrderLongTextCell::calcHeight(ui::TableView& table, const std::string& text) {
    const gfx::Size box{table.frame().size.width - 16, 2000};
    // A text measured at 40 points high gives a 64-point row.
    return gfx::TextMeasure::boundingRect(text, gfx::Font::systemFont(kFontSize), box).size.height +
           44 - 20;
}
