#pragma once

namespace ui {
class Storyboard;
}

// The order screens' scenes and transitions, and the nib "OrderCells".
void registerOrderScenes(ui::Storyboard& board);
