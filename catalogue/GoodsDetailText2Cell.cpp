/*
 * Lays out the detail table's address row: an icon, a 14-point title over an 11-point grey detail
 * line, and a right-aligned blue action label in the last 65 points. The row is always 44 high and
 * assignData writes nothing. GoodsDetailVC sets the icon and all three texts after dequeuing the
 * cell.
 */
#include "catalogue/GoodsDetailText2Cell.h"

GoodsDetailText2Cell::GoodsDetailText2Cell()
    : ui::TableViewCell("GoodsDetailText2Cell", {0, 0, 375, 44}) {}

std::shared_ptr<GoodsDetailText2Cell> GoodsDetailText2Cell::create() {
    auto cell = std::shared_ptr<GoodsDetailText2Cell>(new GoodsDetailText2Cell());
    const auto& content = cell->contentView();
    auto icon = ui::ImageView::create({15, 12, 20, 20});
    content->addSubview(icon);
    cell->uiIcon = icon;
    // The title spans 3 to 23 and the detail spans 23 to 41, so both lines stack inside the
    // 44-high row.
    auto title = ui::Label::create({45, 3, 250, 20});
    title->setFont(gfx::Font::systemFont(14));
    content->addSubview(title);
    cell->uiTitle = title;
    auto detail = ui::Label::create({45, 23, 250, 18});
    detail->setFont(gfx::Font::systemFont(11));
    detail->setTextColor(gfx::Color::grayColor());
    content->addSubview(detail);
    cell->uiDetail = detail;
    auto act = ui::Label::create({295, 0, 65, 44});
    act->setFont(gfx::Font::systemFont(12));
    act->setTextColor(gfx::Color::rgb255(36, 188, 255));
    act->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(act);
    cell->uiActLabel = act;
    return cell;
}

double GoodsDetailText2Cell::calcHeight(ui::TableView& /*tableView*/, const nlohmann::json&) {
    return 44;
}

void GoodsDetailText2Cell::assignData(ui::TableView& /*tableView*/, const nlohmann::json&) {
    // The screen sets the icon and the texts itself.
}
