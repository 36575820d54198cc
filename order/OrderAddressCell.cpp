/*
 * Builds the delivery address row in code: name on the left, phone right-aligned, address below in
 * the hint colour, and a disclosure arrow. It fills the three labels from the record's "name",
 * "tel" and "addr", with empty text for a non-object record or a missing key.
 */
#include "order/OrderAddressCell.h"

#include "common/ComValue.h"
#include "order/OrderCellViews.h"

std::shared_ptr<OrderAddressCell> OrderAddressCell::create() {
    auto cell = std::shared_ptr<OrderAddressCell>(new OrderAddressCell());
    cell->uiName = ordercell::addLabel(*cell, {12, 8, 160, 20}, 15);
    cell->uiPhone = ordercell::addLabel(*cell, {175, 8, 170, 20}, 15, ordercell::textColor(),
                                        ui::TextAlignment::Right);
    cell->uiAddr = ordercell::addLabel(*cell, {12, 32, 333, 20}, 13, ordercell::hintColor());
    cell->setAccessoryType(AccessoryType::DisclosureIndicator);
    return cell;
}

void OrderAddressCell::assginData(ui::TableView& /*table*/, const nlohmann::json& data) {
    auto field = [&data](const char* key) {
        return data.is_object() && data.contains(key) ? textValue(data[key]) : std::string();
    };
    if (auto name = uiName.lock())
        name->setText(field("name"));
    if (auto phone = uiPhone.lock())
        phone->setText(field("tel"));
    if (auto addr = uiAddr.lock())
        addr->setText(field("addr"));
}
