#include "app/MainNibs.h"

void registerMainNibs(ui::NibRegistry& /*nibs*/) {
    // One call per area: registerOrderNibs(nibs); ...
}
