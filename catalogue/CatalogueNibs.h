#pragma once

#include "platform/ui/NibRegistry.h"

// The catalogue's nib "GoodsCells" (the menu cell).
void registerCatalogueNibs(ui::NibRegistry& nibs);
