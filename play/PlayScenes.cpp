/*
 * Registers the ticket screen's factory, the push segue "playplan" from GoodsDetailVC into it, and
 * the push segue "pay" from it to OrderPayVC, which reqPrepayPlay follows.
 */
#include "play/PlayScenes.h"

#include "platform/ui/Storyboard.h"
#include "play/PlayPlanVC.h"

void registerPlayScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("PlayPlanVC", [] { return PlayPlanVC::create(); });
    board.registerSegue("GoodsDetailVC", "playplan", "PlayPlanVC", Kind::Push);
    board.registerSegue("PlayPlanVC", "pay", "OrderPayVC", Kind::Push);
}
