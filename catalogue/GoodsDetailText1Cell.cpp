/*
 * Lays out an icon and a single 44-high label for the time, price and phone rows. The row height
 * is fixed at 44. assignData leaves both views untouched; the table's data source sets the icon
 * and text for each row.
 */
#include "catalogue/GoodsDetailText1Cell.h"

GoodsDetailText1Cell::GoodsDetailText1Cell()
    : ui::TableViewCell("GoodsDetailText1Cell", {0, 0, 375, 44}) {}

std::shared_ptr<GoodsDetailText1Cell> GoodsDetailText1Cell::create() {
    auto cell = std::shared_ptr<GoodsDetailText1Cell>(new GoodsDetailText1Cell());
    const auto& content = cell->contentView();
    auto icon = ui::ImageView::create({15, 12, 20, 20});
    content->addSubview(icon);
    cell->uiIcon = icon;
    auto title = ui::Label::create({45, 0, 300, 44});
    title->setFont(gfx::Font::systemFont(14));
    content->addSubview(title);
    cell->uiTitle = title;
    return cell;
}

double GoodsDetailText1Cell::calcHeight(ui::TableView& /*tableView*/, const nlohmann::json&) {
    return 44;
}

void GoodsDetailText1Cell::assignData(ui::TableView& /*tableView*/, const nlohmann::json&) {
    // The screen sets the icon and the text of each row itself.
}
