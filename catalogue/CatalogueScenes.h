#pragma once

#include "platform/ui/Storyboard.h"

// The catalogue scenes: the home tab "GoodsListVC".
void registerCatalogueScenes(ui::Storyboard& board);
