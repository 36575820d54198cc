/*
 * Registers the nib "GoodsCells", whose loader makes a fresh list holding one new menu cell on
 * each load.
 */
#include "catalogue/CatalogueNibs.h"

#include "catalogue/GoodsMenuItemCell.h"

void registerCatalogueNibs(ui::NibRegistry& nibs) {
    nibs.registerNib("GoodsCells", std::function<ui::NibRegistry::Objects()>([] {
                         return ui::NibRegistry::Objects{GoodsMenuItemCell::create()};
                     }));
}
