/*
 * Registers the "FindCells" nib, whose factory builds a fresh banner, main and loading cell, in
 * that order, on every call.
 */
#include "find/FindCells.h"

#include "find/FindBannerCell.h"
#include "find/FindMainCell.h"
#include "find/FindMainLoadingCell.h"

void registerFindNibs(ui::NibRegistry& nibs) {
    nibs.registerNib("FindCells", std::function<ui::NibRegistry::Objects()>([] {
                         return ui::NibRegistry::Objects{FindBannerCell::create(),
                                                         FindMainCell::create(),
                                                         FindMainLoadingCell::create()};
                     }));
}
