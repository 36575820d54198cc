#include "movie/MovieCinemaItemCell.h"

#include <fmt/format.h>

#include "common/ComValue.h"
#include "platform/graphics/Font.h"

namespace {

constexpr const char* kTimeFormat = "最近场次：{}";

std::shared_ptr<ui::Label> addVenueLabel(ui::View& parent, const gfx::Rect& frame, double fontSize,
                                         const gfx::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

}  // namespace

std::shared_ptr<MovieCinemaItemCell> MovieCinemaItemCell::create() {
    auto cell = std::shared_ptr<MovieCinemaItemCell>(new MovieCinemaItemCell());
    auto& content = *cell->contentView();
    const auto grey = gfx::Color::darkGrayColor();
    cell->uiTitle = addVenueLabel(content, {16, 8, 250, 22}, 16, gfx::Color::black());
    auto price = addVenueLabel(content, {266, 8, 93, 22}, 15, gfx::Color::rgb255(255, 102, 0));
    price->setTextAlignment(ui::TextAlignment::Right);
    cell->uiPrice = price;
    cell->uiAddress = addVenueLabel(content, {16, 34, 260, 20}, 13, grey);
    auto distance = addVenueLabel(content, {276, 34, 83, 20}, 13, grey);
    distance->setTextAlignment(ui::TextAlignment::Right);
    cell->uiDistance = distance;
    cell->uiTime = addVenueLabel(content, {16, 58, 343, 20}, 13, grey);
    return cell;
}

MovieCinemaItemCell::MovieCinemaItemCell() : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

void MovieCinemaItemCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    auto field = [&](const char* key) {
        return data.is_object() ? textValue(data.value(key, nlohmann::json())) : std::string();
    };
    std::string times;
    const auto list = data.is_object() ? data.value("list", nlohmann::json()) : nlohmann::json();
    if (list.is_array()) {
        for (const auto& time : list)
            times += (times.empty() ? "" : ",") + textValue(time);
    }
    if (auto l = uiTitle.lock())
        l->setText(field("name"));
    if (auto l = uiPrice.lock())
        l->setText(field("price"));
    if (auto l = uiAddress.lock())
        l->setText(field("addr"));
    if (auto l = uiDistance.lock())
        l->setText(field("distance"));
    if (auto l = uiTime.lock())
        l->setText(fmt::format(kTimeFormat, times));
}
