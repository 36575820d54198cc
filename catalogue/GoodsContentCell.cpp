/*
 * Builds a goods row of a picture, title, multi-line description, show info and price, and fills
 * it from a JSON record. build() adds the subviews to the content view and keeps only weak
 * references to them and to two constraints, so the fill methods skip any that have expired.
 * assignData and assignFavData share the text and picture step, then read the price differently:
 * as cents, or as whole yuan. Sizes are measured in the labels' own font and written into the
 * price width and description height constraints.
 */
#include "catalogue/GoodsContentCell.h"

#include "catalogue/GoodsItem.h"
#include "common/ComFormat.h"
#include "common/ComValue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/ImageViewWebImage.h"

namespace {

using Attribute = ui::LayoutConstraint::Attribute;

// Matches the font of the description, show-info and price labels, so a measured size fits the
// drawn text. The limit bounds the measuring box, and the margin is added to each measured size.
constexpr double kMeasureFontSize = 11;
constexpr double kMeasureLimit = 2000;
constexpr double kMeasureMargin = 5;

std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, double size, gfx::Color color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

GoodsContentCell::GoodsContentCell(const std::string& reuseIdentifier, const gfx::Rect& frame)
    : ui::TableViewCell(reuseIdentifier, frame) {}

// The frame is 375 wide and kHeight tall, and build() runs before the cell is handed out, so the
// fill methods find their views set up.
std::shared_ptr<GoodsContentCell> GoodsContentCell::create(const std::string& reuseIdentifier) {
    auto cell = std::shared_ptr<GoodsContentCell>(
        new GoodsContentCell(reuseIdentifier, {0, 0, 375, kHeight}));
    cell->build();
    return cell;
}

void GoodsContentCell::build() {
    const auto& content = contentView();
    const gfx::Color grey = gfx::Color::rgb255(120, 120, 120);

    auto picture = ui::ImageView::create({10, 10, 75, 100});
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
    content->addSubview(picture);
    uiPicture = picture;

    auto title = makeLabel({95, 10, 270, 20}, 15, gfx::Color::black());
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    content->addSubview(title);
    uiTitle = title;

    auto desc = makeLabel({95, 34, 270, 40}, kMeasureFontSize, grey);
    desc->setNumberOfLines(0);
    desc->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    content->addSubview(desc);
    uiDesc = desc;
    // Starts at 40, the frame's height; assignData replaces it with the measured text height plus
    // 5.
    auto descHeight = ui::LayoutConstraint::create(desc, Attribute::Height, 40);
    content->addConstraint(descHeight);
    uiDescHeight = descHeight;

    auto showInfo = makeLabel({95, 92, 200, 16}, kMeasureFontSize, grey);
    content->addSubview(showInfo);
    uiShowInfo = showInfo;

    auto price = makeLabel({305, 92, 60, 16}, kMeasureFontSize, gfx::Color::rgb255(232, 72, 72));
    price->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(price);
    uiPrice = price;
    // Held at the right edge: a wider price grows to the left.
    content->addConstraint(
        ui::LayoutConstraint::create(price, Attribute::Right, content, Attribute::Right, 1, -10));
    // Starts at the frame's 60; setPriceText sets it to the text's measured width plus 5, so a
    // text 40 wide gives 45.
    auto priceWidth = ui::LayoutConstraint::create(price, Attribute::Width, 60);
    content->addConstraint(priceWidth);
    uiPriceWidth = priceWidth;
}

void GoodsContentCell::assignTexts(const nlohmann::json& data) {
    if (auto title = uiTitle.lock())
        title->setText(recordText(data, "name"));
    if (auto desc = uiDesc.lock())
        desc->setText(recordText(data, "desc"));
    if (auto showInfo = uiShowInfo.lock())
        showInfo->setText(recordText(data, "showinfo"));
    // No placeholder: a reused row shows no earlier item's picture while its own loads.
    if (auto picture = uiPicture.lock()) {
        picture->setImage(nullptr);
        net::setImageWithURL(picture, recordText(data, "img"));
    }
}

void GoodsContentCell::setPriceText(const std::string& priceText) {
    auto price = uiPrice.lock();
    if (!price)
        return;
    price->setText(priceText);
    const gfx::Font font = gfx::Font::systemFont(kMeasureFontSize);
    const double width =
        gfx::TextMeasure::boundingRect(priceText, font, {kMeasureLimit, kMeasureLimit}).width();
    if (auto constraint = uiPriceWidth.lock())
        constraint->setConstant(width + kMeasureMargin);
}

void GoodsContentCell::assignData(const nlohmann::json& data) {
    assignTexts(data);
    // Non-object data or a missing price gives null, which is not a number, so the price shows
    // empty.
    const nlohmann::json price =
        data.is_object() ? data.value("price", nlohmann::json()) : nlohmann::json();
    // A price beyond any amount shows as a missing one: none.
    auto cents = price.is_number() ? intValueWithin(price, -kMaxCents, kMaxCents) : std::nullopt;
    setPriceText(cents ? priceText(*cents) : std::string());

    if (auto desc = uiDesc.lock()) {
        const gfx::Font font = gfx::Font::systemFont(kMeasureFontSize);
        // Measured at the label's current frame width, 270 as built, with the height left open up
        // to 2000, so each wrapped line adds height.
        const double height = gfx::TextMeasure::boundingRect(desc->text(), font,
                                                             {desc->frame().width(), kMeasureLimit})
                                  .height();
        if (auto constraint = uiDescHeight.lock())
            constraint->setConstant(height + kMeasureMargin);
    }
}

void GoodsContentCell::assignFavData(const nlohmann::json& data) {
    assignTexts(data);
    // The price is bounded in whole yuan and then turned into cents, so 12 becomes 1200 and the
    // product stays within kMaxCents. When no value comes back, the row shows priceText of 0.
    const nlohmann::json price =
        data.is_object() ? data.value("price", nlohmann::json()) : nlohmann::json();
    // Whole yuan; beyond any amount it reads as a missing one.
    setPriceText(
        priceText(intValueWithin(price, -kMaxCents / 100, kMaxCents / 100).value_or(0) * 100));
}
