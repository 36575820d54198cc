/*
 * Builds the venue row cell with five labels at fixed frames across a 375-point width and fills
 * them from one venue record. The name, price, address and distance are shown as text. The "list"
 * array becomes one comma-joined string placed into kTimeFormat.
 */
#include "movie/MovieCinemaItemCell.h"

#include <fmt/format.h>

#include "catalogue/GoodsItem.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"

namespace {

constexpr const char* kTimeFormat = "最近场次：{}";

}  // namespace

std::shared_ptr<MovieCinemaItemCell> MovieCinemaItemCell::create() {
    auto cell = std::shared_ptr<MovieCinemaItemCell>(new MovieCinemaItemCell());
    const auto grey = gfx::Color::darkGrayColor();
    const auto right = ui::TextAlignment::Right;
    cell->uiTitle = ordercell::addLabel(*cell, {16, 8, 250, 22}, 16, gfx::Color::black());
    cell->uiPrice =
        ordercell::addLabel(*cell, {266, 8, 93, 22}, 15, gfx::Color::rgb255(255, 102, 0), right);
    cell->uiAddress = ordercell::addLabel(*cell, {16, 34, 260, 20}, 13, grey);
    cell->uiDistance = ordercell::addLabel(*cell, {276, 34, 83, 20}, 13, grey, right);
    cell->uiTime = ordercell::addLabel(*cell, {16, 58, 343, 20}, 13, grey);
    return cell;
}

// The fixed 375-point frame is the width that the label frames in create are laid out against.
MovieCinemaItemCell::MovieCinemaItemCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

void MovieCinemaItemCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    std::string times;
    // A record that is not an object, or a "list" that is missing or not an array, gives empty
    // times, and the label then shows only the format's fixed text.
    const auto list = data.is_object() ? data.value("list", nlohmann::json()) : nlohmann::json();
    if (list.is_array()) {
        for (const auto& time : list)
            times += (times.empty() ? "" : ",") + textValue(time);
    }
    if (auto l = uiTitle.lock())
        l->setText(recordText(data, "name"));
    if (auto l = uiPrice.lock())
        l->setText(recordText(data, "price"));
    if (auto l = uiAddress.lock())
        l->setText(recordText(data, "addr"));
    if (auto l = uiDistance.lock())
        l->setText(recordText(data, "distance"));
    if (auto l = uiTime.lock())
        l->setText(fmt::format(kTimeFormat, times));
}
