/*
 * Fills a plan cell from a JSON row. create builds the cell and then its centred, multi-line
 * label, which uiContent holds only weakly. assignTimeData and assignPriceData each read keys of
 * the row and pass text and a background to paint, which turns the cell blue with white text when
 * it is selected.
 */
#include "play/PlayPlanCell.h"

#include "common/ComFunc.h"

namespace {

// Date over weekday and time: 21 characters with the line break.
constexpr const char* kPlanTimePattern = "yyyy-MM-dd\nEEEE HH:mm";

// A row that is not an object, or one that lacks the key, yields one shared null json rather than
// failing.
const nlohmann::json& planRowValue(const nlohmann::json& row, const char* key) {
    static const nlohmann::json none;
    if (!row.is_object())
        return none;
    auto it = row.find(key);
    return it == row.end() ? none : *it;
}

}  // namespace

std::shared_ptr<PlayPlanCell> PlayPlanCell::create(const gfx::Rect& frame) {
    auto cell = std::shared_ptr<PlayPlanCell>(new PlayPlanCell(frame));
    cell->build();
    return cell;
}

PlayPlanCell::PlayPlanCell(const gfx::Rect& frame) : ui::CollectionViewCell(kReuseId, frame) {}

void PlayPlanCell::build() {
    auto content = contentView();
    auto label = ui::Label::create(content->bounds());
    label->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(gfx::Font::systemFont(14));
    label->setNumberOfLines(0);
    content->addSubview(label);
    uiContent = label;
    layer().borderColor = gfx::Color::rgb255(240, 240, 240);
    layer().borderWidth = 1;
    layer().cornerRadius = 3;
}

void PlayPlanCell::paint(const std::string& text, const gfx::Color& background, bool selected) {
    // Because the label is held weakly, paint skips the text once the label is gone but still sets
    // the background.
    auto label = uiContent.lock();
    if (label) {
        label->setText(text);
        label->setTextColor(selected ? gfx::Color::whiteColor() : gfx::Color::rgb255(88, 81, 83));
    }
    setBackgroundColor(selected ? gfx::Color::rgb255(36, 188, 255) : background);
}

void PlayPlanCell::assignTimeData(const nlohmann::json& row, bool selected) {
    paint(formatDateStr(textValue(planRowValue(row, "time")), kPlanTimePattern),
          gfx::Color::whiteColor(), selected);
}

void PlayPlanCell::assignPriceData(const nlohmann::json& row, bool selected) {
    // A row whose "stores" reads below 1 counts as sold out and gets the grey background.
    const bool soldOut = intValue(planRowValue(row, "stores")) < 1;
    paint(priceText(centsValue(planRowValue(row, "price"))),
          soldOut ? gfx::Color::rgb255(248, 248, 248) : gfx::Color::whiteColor(), selected);
}
