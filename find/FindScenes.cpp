#include "find/FindScenes.h"

#include "find/FindCommentVC.h"

void registerFindScenes(ui::Storyboard& board) {
    board.registerScene("FindCommentVC", [] { return FindCommentVC::create(); });
}
