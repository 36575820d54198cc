/*
 * Builds a ticket row with a cropped poster and four labels, then fills them from one JSON record:
 * the title, address, date, ticket count and image URL. The cell holds its views weakly, so
 * assignData locks each one and skips any that is gone. The disclosure arrow marks the row as one
 * that leads to more detail.
 */
#include "ticket/eTicketCell.h"

#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"
#include "platform/net/ImageViewWebImage.h"

eTicketCell::eTicketCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

std::shared_ptr<eTicketCell> eTicketCell::create() {
    auto cell = std::shared_ptr<eTicketCell>(new eTicketCell());
    auto picture = ui::ImageView::create(gfx::Rect{12, 10, 64, 90});
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    cell->contentView()->addSubview(picture);
    cell->uiPicture = picture;
    auto title = ordercell::addLabel(*cell, {86, 10, 277, 22}, 16);
    title->setFont(gfx::Font::boldSystemFont(16));
    cell->uiTitle = title;
    cell->uiDesc = ordercell::addLabel(*cell, {86, 36, 277, 20}, 13, ordercell::hintColor());
    cell->uiShowInfo = ordercell::addLabel(*cell, {86, 58, 277, 20}, 13, ordercell::hintColor());
    cell->uiNumber = ordercell::addLabel(*cell, {86, 80, 277, 20}, 13, ordercell::brandColor());
    cell->setAccessoryType(AccessoryType::DisclosureIndicator);
    return cell;
}

void eTicketCell::assignData(const nlohmann::json& data) {
    if (auto label = uiTitle.lock())
        label->setText(recordText(data, "title"));
    if (auto label = uiDesc.lock())
        label->setText(recordText(data, "addr"));
    if (auto label = uiShowInfo.lock())
        label->setText(recordText(data, "date"));
    if (auto label = uiNumber.lock()) {
        const std::string count = recordText(data, "count");
        // An empty count clears the label rather than showing the unit on its own; a count of "2"
        // shows "2 张".
        label->setText(count.empty() ? std::string() : count + " 张");
    }
    if (auto picture = uiPicture.lock()) {
        const std::string img = recordText(data, "img");
        // With no URL, any load still running for this image view is cancelled rather than a new
        // one started.
        if (img.empty())
            net::cancelCurrentImageLoad(*picture);
        else
            net::setImageWithURL(picture, img);
    }
}
