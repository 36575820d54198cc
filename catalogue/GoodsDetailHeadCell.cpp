/*
 * Builds and fills the detail table's top row: a 200-high aspect-filled picture, a bold title, a
 * two-line grey description and a tag strip, each held by a weak reference. assignData clears the
 * picture and then loads the record's "img", sets "title" and "info", and collects the text of
 * each "tags" entry for the tag view. The row is always 300 high.
 */
#include "catalogue/GoodsDetailHeadCell.h"

#include <string>
#include <vector>

#include "catalogue/GoodsItem.h"
#include "common/ComValue.h"
#include "platform/net/ImageViewWebImage.h"

GoodsDetailHeadCell::GoodsDetailHeadCell()
    : ui::TableViewCell("GoodsDetailHeadCell", {0, 0, 375, 300}) {}

std::shared_ptr<GoodsDetailHeadCell> GoodsDetailHeadCell::create() {
    auto cell = std::shared_ptr<GoodsDetailHeadCell>(new GoodsDetailHeadCell());
    cell->setSelectionStyle(SelectionStyle::None);
    const auto& content = cell->contentView();

    auto picture = ui::ImageView::create({0, 0, 375, 200});
    // Aspect fill overflows the frame on one axis, and clipping keeps that overflow from covering
    // the title below.
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(gfx::Color::rgb255(40, 40, 48));
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    content->addSubview(picture);
    cell->uiPicture = picture;

    auto title = ui::Label::create({15, 208, 345, 26});
    title->setFont(gfx::Font::boldSystemFont(18));
    content->addSubview(title);
    cell->uiTitle = title;

    auto desc = ui::Label::create({15, 236, 345, 32});
    desc->setFont(gfx::Font::systemFont(12));
    desc->setTextColor(gfx::Color::grayColor());
    desc->setNumberOfLines(2);
    content->addSubview(desc);
    cell->uiDesc = desc;

    auto tags = ComTagView::create({15, 270, 345, 26});
    content->addSubview(tags);
    cell->uiTags = tags;
    return cell;
}

double GoodsDetailHeadCell::calcHeight(ui::TableView& /*tableView*/, const nlohmann::json&) {
    return 300;
}

void GoodsDetailHeadCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    if (auto picture = uiPicture.lock()) {
        picture->setImage(nullptr);
        net::setImageWithURL(picture, recordText(data, "img"));
    }
    if (auto title = uiTitle.lock())
        title->setText(recordText(data, "title"));
    if (auto desc = uiDesc.lock())
        desc->setText(recordText(data, "info"));
    // A null record, a missing "tags" key or a non-array value all leave this list empty, and
    // addTags still receives it.
    std::vector<std::string> tagTexts;
    if (data.is_object()) {
        auto tags = data.find("tags");
        if (tags != data.end() && tags->is_array()) {
            for (const auto& tag : *tags)
                tagTexts.push_back(textValue(tag));
        }
    }
    if (auto tags = uiTags.lock())
        tags->addTags(tagTexts);
}
