#pragma once

namespace ui {
class Storyboard;
}

// The performance purchase and the transitions into and out of it.
void registerPlayScenes(ui::Storyboard& board);
