/*
 * Builds the address list's row once with three labels and fills them from an address record each
 * time the row is reused. create puts name and telephone side by side on the first line and the
 * street address below it in a smaller dark gray font. assignData then sets the labels from the
 * record's "name", "tel" and "addr" keys.
 */
#include "address/MyAddressCell.h"

#include "common/ComValue.h"

namespace {

std::shared_ptr<ui::Label> addAddressCellLabel(ui::View& parent, const gfx::Rect& frame,
                                               double fontSize) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    parent.addSubview(label);
    return label;
}

}  // namespace

std::shared_ptr<MyAddressCell> MyAddressCell::create() {
    auto cell = std::shared_ptr<MyAddressCell>(new MyAddressCell());
    auto& content = *cell->contentView();
    cell->uiName = addAddressCellLabel(content, {16, 10, 160, 22}, 16);
    cell->uiPhone = addAddressCellLabel(content, {184, 10, 175, 22}, 16);
    // At y 38 the address line sits under the 22-high first line, which starts at y 10, leaving a
    // 6-point gap.
    auto address = addAddressCellLabel(content, {16, 38, 343, 24}, 14);
    address->setTextColor(gfx::Color::darkGrayColor());
    cell->uiAddress = address;
    return cell;
}

MyAddressCell::MyAddressCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

void MyAddressCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    // Each label is reached through its weak handle, so a label that has gone is skipped rather
    // than set.
    auto field = [&](const char* key) { return recordText(data, key); };
    if (auto l = uiName.lock())
        l->setText(field("name"));
    if (auto l = uiPhone.lock())
        l->setText(field("tel"));
    if (auto l = uiAddress.lock())
        l->setText(field("addr"));
}
