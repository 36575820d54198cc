#pragma once

namespace ui {
class Storyboard;
}

// The electronic tickets and the coupons screen.
void registerTicketScenes(ui::Storyboard& board);
