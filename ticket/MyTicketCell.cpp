/*
 * Lays out a coupon row with four labels and fills them from one JSON record: the name from
 * "title", the validity from "term", and the description by joining the "desc" array. The large
 * left-hand title is set from the price for discount coupons and to the fixed voucher text for
 * exchange vouchers. The cell holds the labels weakly, so each assign method locks them and skips
 * any label that is gone. Both typed assign methods call assignData first and then set the title,
 * so every field is rewritten when a row is reused.
 */
#include "ticket/MyTicketCell.h"

#include "common/ComFormat.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"

MyTicketCell::MyTicketCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {
    // Tapping the row leaves no highlight.
    setSelectionStyle(SelectionStyle::None);
}

std::shared_ptr<MyTicketCell> MyTicketCell::create() {
    auto cell = std::shared_ptr<MyTicketCell>(new MyTicketCell());
    auto value = ordercell::addLabel(*cell, {8, 28, 100, 36}, 24, gfx::Color::rgb255(255, 90, 60),
                                     ui::TextAlignment::Center);
    value->setFont(gfx::Font::boldSystemFont(24));
    cell->uiTitle = value;
    auto name = ordercell::addLabel(*cell, {116, 8, 247, 22}, 16);
    name->setFont(gfx::Font::boldSystemFont(16));
    cell->uiName = name;
    auto desc = ordercell::addLabel(*cell, {116, 32, 247, 38}, 12, ordercell::hintColor());
    // Zero lines lets the description wrap over as many lines as its 38-point frame holds.
    desc->setNumberOfLines(0);
    cell->uiDesc = desc;
    cell->uiDate = ordercell::addLabel(*cell, {116, 74, 247, 18}, 12, ordercell::hintColor());
    return cell;
}

void MyTicketCell::assignData(const nlohmann::json& data) {
    if (auto label = uiName.lock())
        label->setText(recordText(data, "title"));
    if (auto label = uiDate.lock())
        label->setText(recordText(data, "term"));
    std::string lines;
    // A missing or non-array "desc" leaves lines empty, which still clears text left over from a
    // reused row; ["a","b"] shows as "a" and "b" on two lines.
    if (data.is_object() && data.contains("desc") && data["desc"].is_array()) {
        for (const auto& line : data["desc"]) {
            if (!lines.empty())
                lines += "\n";
            lines += textValue(line);
        }
    }
    if (auto label = uiDesc.lock())
        label->setText(lines);
}

void MyTicketCell::assignDiscountData(const nlohmann::json& data) {
    assignData(data);
    // A record without "price", or one that is not an object, shows the price text for zero yuan.
    const double yuan =
        data.is_object() && data.contains("price") ? orderinfo::yuanValue(data["price"]) : 0.0;
    if (auto label = uiTitle.lock())
        label->setText(priceText(orderinfo::centsFromYuan(yuan)));
}

void MyTicketCell::assignExchgData(const nlohmann::json& data) {
    assignData(data);
    if (auto label = uiTitle.lock())
        label->setText("兑换券");
}
