/*
 * Builds and fills the row for one comment under an article: the writer's picture at the left, the
 * name and date on the top line, and the comment text below. The layout is fixed at creation for a
 * 320-wide cell; the date is kept at the right edge and the text stretches as the cell widens.
 * Every comment gets the same height.
 */
#include "find/FindDetailCommentCell.h"

#include "common/ComValue.h"
#include "find/FindDetailText.h"
#include "platform/net/ImageViewWebImage.h"

FindDetailCommentCell::FindDetailCommentCell()
    : ui::TableViewCell("FindDetailCommentCell", {0, 0, 320, 48}) {}

std::shared_ptr<FindDetailCommentCell> FindDetailCommentCell::create() {
    std::shared_ptr<FindDetailCommentCell> cell(new FindDetailCommentCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto content = cell->contentView();
    // A 32-square icon at y 8 is centred in the 48-high row (8 + 32 + 8).
    auto icon = ui::ImageView::create({10, 8, 32, 32});
    icon->setBackgroundColor(gfx::Color::white(0.85));
    content->addSubview(icon);
    cell->uiIcon = icon;
    auto name = ui::Label::create({50, 4, 150, 18});
    name->setFont(gfx::Font::systemFont(12));
    name->setTextColor(gfx::Color::grayColor());
    content->addSubview(name);
    cell->uiName = name;
    auto date = ui::Label::create({200, 4, 110, 18});
    date->setFont(gfx::Font::systemFont(11));
    date->setTextColor(gfx::Color::lightGrayColor());
    date->setTextAlignment(ui::TextAlignment::Right);
    // A flexible left margin holds the date against the right edge when the cell is wider than
    // 320.
    date->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    content->addSubview(date);
    cell->uiDate = date;
    auto text = ui::Label::create({50, 24, 260, 20});
    text->setFont(gfx::Font::systemFont(14));
    text->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    content->addSubview(text);
    cell->uiContent = text;
    return cell;
}

double FindDetailCommentCell::calcHeight(ui::TableView& /*table*/, const nlohmann::json& /*c*/) {
    // The comment is ignored: the single text line spans 24 to 44, leaving 4 below it in the fixed
    // 48.
    return 48;
}

void FindDetailCommentCell::assignData(const nlohmann::json& comment) {
    if (auto icon = uiIcon.lock()) {
        icon->setClipsToBounds(true);
        // A 32-high icon gets radius 16, which makes a circle. The radius is reapplied on each
        // fill, together with the clipping it needs.
        icon->layer().cornerRadius = icon->frame().height() / 2;
        // The picture address comes from the record's img field; name, msg and date fill the three
        // labels.
        net::setImageWithURL(icon, recordText(comment, "img"));
    }
    if (auto name = uiName.lock())
        name->setText(recordText(comment, "name"));
    if (auto text = uiContent.lock())
        text->setText(recordText(comment, "msg"));
    if (auto date = uiDate.lock())
        date->setText(recordText(comment, "date"));
}
