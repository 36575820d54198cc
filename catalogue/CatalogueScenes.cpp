#include "catalogue/CatalogueScenes.h"

#include "catalogue/BaiduMapVC.h"
#include "catalogue/GoodsListVC.h"

void registerCatalogueScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("GoodsListVC", [] { return GoodsListVC::create(); });
    board.registerScene("BaiduMapVC", [] { return BaiduMapVC::create(); });
    // The catalogue detail's roads to the venue map and the comment screen.
    board.registerSegue("GoodsDetailVC", "map", "BaiduMapVC", Kind::Push);
    board.registerSegue("GoodsDetailVC", "contentcomment", "FindCommentVC", Kind::Push);
}
