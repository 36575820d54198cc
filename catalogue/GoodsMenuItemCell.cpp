/*
 * Makes a 60 by 32 collection cell with a centred 13-point label filling its content view, either
 * built in code or taken from the "GoodsCells" nib.
 */
#include "catalogue/GoodsMenuItemCell.h"

#include "platform/ui/NibRegistry.h"

GoodsMenuItemCell::GoodsMenuItemCell()
    : ui::CollectionViewCell("GoodsMenuItemCell", {0, 0, 60, 32}) {}

std::shared_ptr<GoodsMenuItemCell> GoodsMenuItemCell::create() {
    auto cell = std::shared_ptr<GoodsMenuItemCell>(new GoodsMenuItemCell());
    auto label = ui::Label::create(cell->contentView()->bounds());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(gfx::Font::systemFont(13));
    // The flexible mask keeps the label filling the cell when the cell is resized.
    label->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    cell->contentView()->addSubview(label);
    cell->uiLabel = label;
    return cell;
}

std::shared_ptr<GoodsMenuItemCell> GoodsMenuItemCell::cellFromXib() {
    return ui::NibRegistry::shared().firstObjectOfClass<GoodsMenuItemCell>("GoodsCells");
}
