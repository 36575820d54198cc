#pragma once

namespace ui {
class Storyboard;
}

// The seat map screens and the transitions into and out of the seat choice.
void registerSeatScenes(ui::Storyboard& board);
