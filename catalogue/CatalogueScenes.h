#pragma once

#include "platform/ui/Storyboard.h"

// The catalogue scenes: the home tab "GoodsListVC", the venue map "BaiduMapVC", and the
// catalogue detail's transitions "map" and "contentcomment".
void registerCatalogueScenes(ui::Storyboard& board);
