/*
 * Registers the two seat screens by name with the storyboard, plus two push transitions:
 * "selectseat" from CinemaVC into SelectSeatVC, and "pay" from SelectSeatVC to OrderPayVC.
 */
#include "movie/SeatScenes.h"

#include "movie/SelectSeatVC.h"
#include "movie/UITestVC.h"
#include "platform/ui/Storyboard.h"

void registerSeatScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("SelectSeatVC", [] { return SelectSeatVC::create(); });
    board.registerScene("UITestVC", [] { return UITestVC::create(); });
    board.registerSegue("CinemaVC", "selectseat", "SelectSeatVC", Kind::Push);
    // SelectSeatVC performs "pay" and checks for it in prepareForSegue, so renaming it here means
    // changing both there.
    board.registerSegue("SelectSeatVC", "pay", "OrderPayVC", Kind::Push);
}
