#include "catalogue/CatalogueScenes.h"

#include "catalogue/BaiduMapVC.h"
#include "catalogue/GoodsDetailVC.h"
#include "catalogue/GoodsListVC.h"

void registerCatalogueScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("GoodsListVC", [] { return GoodsListVC::create(); });
    board.registerScene("GoodsDetailVC", [] { return GoodsDetailVC::create(); });
    board.registerScene("BaiduMapVC", [] { return BaiduMapVC::create(); });
    // To the movie's dates and the performance's times, which come with their own screens.
    board.registerSegue("GoodsDetailVC", "movieplan", "MoviePlanVC", Kind::Push);
    board.registerSegue("GoodsDetailVC", "playplan", "PlayPlanVC", Kind::Push);
    // The catalogue detail's roads to the venue map and the comment screen.
    board.registerSegue("GoodsDetailVC", "map", "BaiduMapVC", Kind::Push);
    board.registerSegue("GoodsDetailVC", "contentcomment", "FindCommentVC", Kind::Push);
}
