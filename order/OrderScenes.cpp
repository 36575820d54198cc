/*
 * Registers the order screens with the storyboard: the shared cell nibs, a factory for each scene
 * name, and the named push transitions between the scenes.
 */
#include "order/OrderScenes.h"

#include "order/MyOrderCell.h"
#include "order/MyOrderVC.h"
#include "order/OrderCells.h"
#include "order/OrderPayVC.h"
#include "order/OrderPayedVC.h"
#include "order/WaitPayVC.h"
#include "platform/ui/Storyboard.h"

void registerOrderScenes(ui::Storyboard& board) {
    using Kind = ui::StoryboardSegue::Kind;
    // The cell nibs go in before any scene, ahead of the tables that dequeue their cells.
    registerOrderCellsNib();
    registerMyOrderCellsNib();
    board.registerScene("OrderPayVC", [] { return OrderPayVC::create(); });
    board.registerScene("OrderPayedVC", [] { return OrderPayedVC::create(); });
    board.registerScene("MyOrderVC", [] { return MyOrderVC::create(); });
    board.registerScene("WaitPayVC", [] { return WaitPayVC::create(); });
    // Segues are keyed by source scene and identifier; this function names MyAddressVC as a target
    // but does not register it.
    board.registerSegue("OrderPayVC", "selectaddr", "MyAddressVC", Kind::Push);
    board.registerSegue("MyOrderVC", "pay", "OrderPayVC", Kind::Push);
    board.registerSegue("MyOrderVC", "payed", "OrderPayedVC", Kind::Push);
    board.registerSegue("WaitPayVC", "pay", "OrderPayVC", Kind::Push);
}
