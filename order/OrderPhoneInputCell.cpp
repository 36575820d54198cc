/*
 * Builds the phone-number input row in code: a caption label and a phone-pad text field, held
 * weakly in uiInput. cellFromXIB prefills a reused row from the user profile's "mobile".
 */
#include "order/OrderPhoneInputCell.h"

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "platform/ui/KeyboardType.h"

std::shared_ptr<OrderPhoneInputCell> OrderPhoneInputCell::create() {
    auto cell = std::shared_ptr<OrderPhoneInputCell>(new OrderPhoneInputCell());
    ordercell::addLabel(*cell, {12, 12, 60, 20})->setText("电话");
    auto input = ui::TextField::create({80, 7, 283, 30});
    input->setPlaceholder("请输入电话号码");
    input->setKeyboardType(ui::KeyboardType::PhonePad);
    cell->contentView()->addSubview(input);
    cell->uiInput = input;
    return cell;
}

std::shared_ptr<OrderPhoneInputCell> OrderPhoneInputCell::cellFromXIB(ui::TableView& table) {
    // If the profile is not an object or has no "mobile", the field is cleared, so text from the
    // row's earlier use does not stay.
    if (auto reused = dequeue(table)) {
        const auto& profile = getComObj()->userInfo;
        if (auto input = reused->uiInput.lock())
            input->setText(profile.is_object() && profile.contains("mobile")
                               ? textValue(profile["mobile"])
                               : std::string());
        return reused;
    }
    return loadOrderCell<OrderPhoneInputCell>();
}
