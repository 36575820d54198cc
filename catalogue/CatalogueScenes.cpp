#include "catalogue/CatalogueScenes.h"

#include "catalogue/GoodsListVC.h"

void registerCatalogueScenes(ui::Storyboard& board) {
    board.registerScene("GoodsListVC", [] { return GoodsListVC::create(); });
}
