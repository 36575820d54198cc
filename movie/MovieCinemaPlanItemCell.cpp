#include "movie/MovieCinemaPlanItemCell.h"

#include <fmt/format.h>

#include "common/ComValue.h"
#include "platform/graphics/Font.h"

namespace {

constexpr const char* kPriceFormat = "￥{}";
constexpr const char* kEndFormat = "{}结束";

std::shared_ptr<ui::Label> addPlanLabel(ui::View& parent, const gfx::Rect& frame, double fontSize,
                                        const gfx::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

}  // namespace

std::shared_ptr<MovieCinemaPlanItemCell> MovieCinemaPlanItemCell::create() {
    auto cell = std::shared_ptr<MovieCinemaPlanItemCell>(new MovieCinemaPlanItemCell());
    auto& content = *cell->contentView();
    const auto grey = gfx::Color::darkGrayColor();
    cell->uiStartTime = addPlanLabel(content, {16, 8, 90, 24}, 18, gfx::Color::black());
    cell->uiEndTime = addPlanLabel(content, {16, 34, 90, 18}, 12, grey);
    cell->uiLanguage = addPlanLabel(content, {112, 8, 140, 24}, 14, gfx::Color::black());
    cell->uiRoom = addPlanLabel(content, {112, 34, 140, 18}, 12, grey);
    auto price = addPlanLabel(content, {258, 8, 101, 24}, 17, gfx::Color::rgb255(255, 102, 0));
    price->setTextAlignment(ui::TextAlignment::Right);
    cell->uiPrice = price;
    auto list = addPlanLabel(content, {258, 34, 101, 18}, 12, grey);
    list->setTextAlignment(ui::TextAlignment::Right);
    cell->uiOrigPrice = list;
    return cell;
}

MovieCinemaPlanItemCell::MovieCinemaPlanItemCell()
    : ui::TableViewCell(kIdentifier, {0, 0, 375, kHeight}) {}

void MovieCinemaPlanItemCell::assignData(ui::TableView& /*tableView*/, const nlohmann::json& data) {
    auto field = [&](const char* key) {
        return data.is_object() ? textValue(data.value(key, nlohmann::json())) : std::string();
    };
    if (auto l = uiStartTime.lock())
        l->setText(field("starttime"));
    if (auto l = uiLanguage.lock())
        l->setText(field("type"));
    if (auto l = uiPrice.lock())
        l->setText(fmt::format(kPriceFormat, field("price")));
    if (auto l = uiEndTime.lock())
        l->setText(fmt::format(kEndFormat, field("endtime")));
    if (auto l = uiRoom.lock())
        l->setText(field("site"));
    if (auto l = uiOrigPrice.lock())
        l->setText(fmt::format(kPriceFormat, field("oprice")));
}
