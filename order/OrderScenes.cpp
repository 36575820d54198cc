#include "order/OrderScenes.h"

#include "order/OrderCells.h"
#include "platform/ui/Storyboard.h"

void registerOrderScenes(ui::Storyboard& /*board*/) {
    registerOrderCellsNib();
}
