#include "find/FindScenes.h"

#include "find/FindCommentVC.h"
#include "find/FindListVC.h"

void registerFindScenes(ui::Storyboard& board) {
    board.registerScene("FindListVC", [] { return FindListVC::create(); });
    board.registerScene("FindCommentVC", [] { return FindCommentVC::create(); });
}
