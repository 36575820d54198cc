#pragma once

#include "platform/ui/NibRegistry.h"

// The application's nibs, registered in code before the first screen loads: each area adds
// its own (cells, panels) through one registration call here.
void registerMainNibs(ui::NibRegistry& nibs);
