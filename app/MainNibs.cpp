#include "app/MainNibs.h"

#include "catalogue/CatalogueNibs.h"

void registerMainNibs(ui::NibRegistry& nibs) {
    // One call per area: registerOrderNibs(nibs); ...
    registerCatalogueNibs(nibs);
}
