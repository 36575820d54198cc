/*
 * Builds the showing row cell in three columns: times on the left, kind and hall in the middle,
 * and prices on the right. Each column has a large top label and a small grey label under it.
 * assignData shows "starttime", "type" and "site" as plain text, puts "price" and "oprice" into
 * kPriceFormat, and puts "endtime" into kEndFormat.
 */
#include "movie/MovieCinemaPlanItemCell.h"

#include <fmt/format.h>

#include "catalogue/GoodsItem.h"
#include "order/OrderCellViews.h"

namespace {

constexpr const char* kPriceFormat = "￥{}";
constexpr const char* kEndFormat = "{}结束";

}  // namespace

std::shared_ptr<MovieCinemaPlanItemCell> MovieCinemaPlanItemCell::create() {
    auto cell = std::shared_ptr<MovieCinemaPlanItemCell>(new MovieCinemaPlanItemCell());
    const auto grey = gfx::Color::darkGrayColor();
    const auto right = ui::TextAlignment::Right;
    cell->uiStartTime = ordercell::addLabel(*cell, {16, 8, 90, 24}, 18, gfx::Color::black());
    cell->uiEndTime = ordercell::addLabel(*cell, {16, 34, 90, 18}, 12, grey);
    cell->uiLanguage = ordercell::addLabel(*cell, {112, 8, 140, 24}, 14, gfx::Color::black());
    cell->uiRoom = ordercell::addLabel(*cell, {112, 34, 140, 18}, 12, grey);
    cell->uiPrice =
        ordercell::addLabel(*cell, {258, 8, 101, 24}, 17, gfx::Color::rgb255(255, 102, 0), right);
    cell->uiOrigPrice = ordercell::addLabel(*cell, {258, 34, 101, 18}, 12, grey, right);
    return cell;
}

// The fixed 375-point frame is the width that the label frames in create are laid out against.
MovieCinemaPlanItemCell::MovieCinemaPlanItemCell()
    : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

// Each label is set on its own; a label whose weak handle no longer resolves is skipped while the
// others are still filled.
void MovieCinemaPlanItemCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    if (auto l = uiStartTime.lock())
        l->setText(recordText(data, "starttime"));
    if (auto l = uiLanguage.lock())
        l->setText(recordText(data, "type"));
    if (auto l = uiPrice.lock())
        l->setText(fmt::format(kPriceFormat, recordText(data, "price")));
    if (auto l = uiEndTime.lock())
        l->setText(fmt::format(kEndFormat, recordText(data, "endtime")));
    if (auto l = uiRoom.lock())
        l->setText(recordText(data, "site"));
    if (auto l = uiOrigPrice.lock())
        l->setText(fmt::format(kPriceFormat, recordText(data, "oprice")));
}
