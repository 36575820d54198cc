/*
 * Builds and fills one comment row of the detail table. create places a round icon, a blue name, a
 * right-aligned grey date and one line of message text at fixed spots and keeps weak references to
 * them. assignData copies the record into those views. Every row is 48 high, so a long message is
 * cut to its one label line.
 */
#include "catalogue/GoodsDetailCommentCell.h"

#include <string>

#include "catalogue/GoodsItem.h"
#include "common/ComValue.h"
#include "platform/net/ImageViewWebImage.h"

GoodsDetailCommentCell::GoodsDetailCommentCell()
    : ui::TableViewCell("GoodsDetailCommentCell", {0, 0, 375, 48}) {}

std::shared_ptr<GoodsDetailCommentCell> GoodsDetailCommentCell::create() {
    // The cell is built with new inside a shared_ptr because the constructor is not public.
    auto cell = std::shared_ptr<GoodsDetailCommentCell>(new GoodsDetailCommentCell());
    cell->setSelectionStyle(SelectionStyle::None);
    const auto& content = cell->contentView();
    auto icon = ui::ImageView::create({15, 6, 36, 36});
    icon->setBackgroundColor(gfx::Color::rgb255(230, 230, 230));
    content->addSubview(icon);
    cell->uiIcon = icon;
    auto name = ui::Label::create({60, 4, 160, 18});
    name->setFont(gfx::Font::systemFont(13));
    name->setTextColor(gfx::Color::rgb255(36, 188, 255));
    content->addSubview(name);
    cell->uiName = name;
    auto date = ui::Label::create({220, 4, 140, 18});
    date->setFont(gfx::Font::systemFont(11));
    date->setTextColor(gfx::Color::grayColor());
    date->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(date);
    cell->uiDate = date;
    auto msg = ui::Label::create({60, 24, 300, 20});
    msg->setFont(gfx::Font::systemFont(13));
    content->addSubview(msg);
    cell->uiContent = msg;
    return cell;
}

double GoodsDetailCommentCell::calcHeight(ui::TableView& /*tableView*/, const nlohmann::json&) {
    return 48;
}

void GoodsDetailCommentCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    if (auto icon = uiIcon.lock()) {
        // The rounding is taken from the icon's current frame on every fill: a height of 36 gives
        // a radius of 18, which makes a full circle.
        icon->layer().cornerRadius = icon->frame().height() / 2;
        icon->layer().masksToBounds = true;
        // Clearing the image first keeps a reused cell from showing the previous writer's picture
        // while the new one loads.
        icon->setImage(nullptr);
        net::setImageWithURL(icon, recordText(data, "img"));
    }
    if (auto name = uiName.lock())
        name->setText(recordText(data, "name"));
    if (auto msg = uiContent.lock())
        msg->setText(recordText(data, "msg"));
    if (auto date = uiDate.lock())
        date->setText(recordText(data, "date"));
}
