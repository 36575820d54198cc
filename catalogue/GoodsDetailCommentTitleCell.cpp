/*
 * Builds the fixed header row of the comments section: a bold title label and a blue bordered
 * button kept as uiAdd. The row is always 40 high. assignData only styles the button; the
 * controller attaches the button's action after dequeuing the cell.
 */
#include "catalogue/GoodsDetailCommentTitleCell.h"

#include "platform/ui/Label.h"

GoodsDetailCommentTitleCell::GoodsDetailCommentTitleCell()
    : ui::TableViewCell("GoodsDetailCommentTitleCell", {0, 0, 375, 40}) {}

std::shared_ptr<GoodsDetailCommentTitleCell> GoodsDetailCommentTitleCell::create() {
    auto cell = std::shared_ptr<GoodsDetailCommentTitleCell>(new GoodsDetailCommentTitleCell());
    cell->setSelectionStyle(SelectionStyle::None);
    const auto& content = cell->contentView();
    auto title = ui::Label::create({15, 0, 150, 40});
    title->setText("评论");
    title->setFont(gfx::Font::boldSystemFont(15));
    content->addSubview(title);
    auto add = ui::Button::create({285, 7, 75, 26});
    add->setTitle("写评论");
    add->setTitleColor(gfx::Color::rgb255(36, 188, 255));
    add->titleLabel()->setFont(gfx::Font::systemFont(13));
    content->addSubview(add);
    cell->uiAdd = add;
    return cell;
}

double GoodsDetailCommentTitleCell::calcHeight() {
    return 40;
}

void GoodsDetailCommentTitleCell::assignData() {
    auto add = uiAdd.lock();
    if (!add)
        return;
    auto& layer = add->layer();
    // The radius is half the button's height, so 26 gives 13 and both ends become semicircles; the
    // border uses the title's blue.
    layer.cornerRadius = add->frame().height() / 2;
    layer.masksToBounds = true;
    layer.borderWidth = 1;
    layer.borderColor = gfx::Color::rgb255(36, 188, 255, 1);
}
