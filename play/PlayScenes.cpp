#include "play/PlayScenes.h"

#include "app/PlaceholderVC.h"
#include "platform/ui/Storyboard.h"
#include "play/PlayPlanVC.h"

void registerPlayScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    board.registerScene("PlayPlanVC", [] { return PlayPlanVC::create(); });
    board.registerSegue("GoodsDetailVC", "playplan", "PlayPlanVC", Kind::Push);
    board.registerSegue("PlayPlanVC", "pay", "OrderPayVC", Kind::Push);
    // Until the order confirmation is registered, the order road ends on a plain page.
    if (!board.hasScene("OrderPayVC"))
        board.registerScene("OrderPayVC", [] { return PlaceholderVC::create("确认订单"); });
}
