/*
 * Registers the nibs of the share screen, Find and the catalogue into the given registry.
 */
#include "app/MainNibs.h"

#include "account/ShareItVC.h"
#include "catalogue/CatalogueNibs.h"
#include "find/FindCells.h"

void registerMainNibs(ui::NibRegistry& nibs) {
    // One call per area: registerOrderNibs(nibs); ...
    ShareItVC::registerNib(nibs);
    registerFindNibs(nibs);
    registerCatalogueNibs(nibs);
}
