/*
 * Order list row built in code: order number and status on top, with a picture, title, count, unit
 * price and total beside it, all held weakly. The nib "MyOrderCells" is registered to yield one
 * such cell. cellFromXIB takes a free cell from the table first, then falls back to the nib.
 * assginData rewrites every label from the order record each time, so a reused cell keeps nothing
 * of its previous order.
 */
#include "order/MyOrderCell.h"

#include <fmt/format.h>

#include "common/ComFormat.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/NibRegistry.h"

namespace {

// One fixed height serves both the cell frame and calcHeight.
constexpr double kHeight = 150;

// "<label><value>", or nothing when the value is absent.
std::string labelled(const char* label, const std::string& value) {
    // Example: label "数量：" with "2" gives both joined; an empty value gives an empty string rather
    // than a bare label.
    return value.empty() ? std::string() : label + value;
}

}  // namespace

// kClassName is the reuse identifier that cellFromXIB dequeues with.
MyOrderCell::MyOrderCell() : ui::TableViewCell(kClassName, {0, 0, 375, kHeight}) {}

std::shared_ptr<MyOrderCell> MyOrderCell::create() {
    auto cell = std::shared_ptr<MyOrderCell>(new MyOrderCell());
    cell->uiOrderNO = ordercell::addLabel(*cell, {12, 8, 250, 20}, 13, ordercell::hintColor());
    cell->uiStatus = ordercell::addLabel(*cell, {263, 8, 100, 20}, 14, ordercell::brandColor(),
                                         ui::TextAlignment::Right);
    auto picture = ui::ImageView::create(gfx::Rect{12, 36, 70, 98});
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    cell->contentView()->addSubview(picture);
    cell->uiPicture = picture;
    auto title = ordercell::addLabel(*cell, {92, 36, 271, 22}, 16);
    title->setFont(gfx::Font::boldSystemFont(16));
    cell->uiTitle = title;
    cell->uiNumber = ordercell::addLabel(*cell, {92, 64, 271, 20}, 13, ordercell::hintColor());
    cell->uiUnitPrice = ordercell::addLabel(*cell, {92, 88, 271, 20}, 13, ordercell::hintColor());
    cell->uiSumPrice = ordercell::addLabel(*cell, {92, 112, 271, 20}, 14);
    return cell;
}

void registerMyOrderCellsNib() {
    // cellFromXIB's fallback loads the nib under this same name.
    ui::NibRegistry::shared().registerNib(
        MyOrderCell::kNib,
        []() -> std::vector<std::shared_ptr<ui::View>> { return {MyOrderCell::create()}; });
}

std::shared_ptr<MyOrderCell> MyOrderCell::cellFromXIB(ui::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<MyOrderCell>(
            table.dequeueReusableCellWithIdentifier(kClassName)))
        return reused;
    for (auto& object : ui::NibRegistry::shared().loadNibNamed(kNib)) {
        if (auto cell = std::dynamic_pointer_cast<MyOrderCell>(object))
            return cell;
    }
    // Null when neither source yields a MyOrderCell; MyOrderVC checks for that before filling.
    return nullptr;
}

double MyOrderCell::calcHeight(ui::TableView& /*table*/) {
    return kHeight;
}

void MyOrderCell::assginData(ui::TableView& /*table*/, const nlohmann::json& data) {
    auto text = [&data](const char* key) { return recordText(data, key); };
    // A non-object record or a missing key also gives empty text.
    auto cents = [&data](const char* key) {
        // An amount beyond what any order costs shows as an absent one does.
        auto amount = data.is_object() && data.contains(key)
                          ? intValueWithin(data[key], -kMaxCents, kMaxCents)
                          : std::nullopt;
        return amount ? priceText(*amount) : std::string();
    };
    if (auto label = uiOrderNO.lock())
        label->setText(labelled("订单号：", text("code")));
    if (auto label = uiStatus.lock())
        label->setText(text("status"));
    if (auto label = uiTitle.lock())
        label->setText(text("title"));
    if (auto label = uiNumber.lock())
        label->setText(labelled("数量：", text("count")));
    if (auto label = uiUnitPrice.lock())
        label->setText(labelled("单价：", cents("unit_price")));
    if (auto label = uiSumPrice.lock())
        label->setText(labelled("总计：", cents("total_price")));
    if (auto picture = uiPicture.lock()) {
        const std::string img = text("img");
        // An empty URL cancels any load still running for the picture, which a reused cell may
        // have started for its previous order.
        if (img.empty())
            net::cancelCurrentImageLoad(*picture);
        else
            net::setImageWithURL(picture, img);
    }
}
