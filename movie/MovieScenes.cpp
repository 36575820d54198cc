/*
 * Registers the two movie scenes by name, each factory building a fresh controller, and their push
 * segues, including ones to the goods-detail and seat-selection scenes, which this function does
 * not register.
 */
#include "movie/MovieScenes.h"

#include "movie/CinemaVC.h"
#include "movie/MoviePlanVC.h"

void registerMovieScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("MoviePlanVC", [] { return MoviePlanVC::create(); });
    board.registerScene("CinemaVC", [] { return CinemaVC::create(); });
    board.registerSegue("MoviePlanVC", "cinema", "CinemaVC", Kind::Push);
    board.registerSegue("CinemaVC", "goodsdetail", "GoodsDetailVC", Kind::Push);
    board.registerSegue("CinemaVC", "selectseat", "SelectSeatVC", Kind::Push);
}
