/*
 * Builds the name row (a caption and a text field) and hands it out. A cell dequeued for reuse
 * gets its field refilled from the record's "username", or cleared when there is none; a freshly
 * loaded cell is returned as the nib made it.
 */
#include "order/OrderNameInputCell.h"

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"

std::shared_ptr<OrderNameInputCell> OrderNameInputCell::create() {
    auto cell = std::shared_ptr<OrderNameInputCell>(new OrderNameInputCell());
    ordercell::addLabel(*cell, {12, 12, 60, 20})->setText("姓名");
    auto input = ui::TextField::create({80, 7, 283, 30});
    input->setPlaceholder("请输入姓名");
    cell->contentView()->addSubview(input);
    cell->uiInput = input;
    return cell;
}

std::shared_ptr<OrderNameInputCell> OrderNameInputCell::cellFromXIB(ui::TableView& table) {
    if (auto reused = dequeue(table)) {
        const auto& record = getComObj()->curOrderInfo;
        if (auto input = reused->uiInput.lock())
            input->setText(record.is_object() && record.contains("username")
                               ? textValue(record["username"])
                               : std::string());
        return reused;
    }
    return loadOrderCell<OrderNameInputCell>();
}
