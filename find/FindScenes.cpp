/*
 * Registers the three Find screens with the storyboard under their class names, plus the
 * "findcomment" push from the article screen to the comment screen.
 */
#include "find/FindScenes.h"

#include "find/FindCommentVC.h"
#include "find/FindDetailVC.h"
#include "find/FindListVC.h"

void registerFindScenes(ui::Storyboard& board) {
    board.registerScene("FindListVC", [] { return FindListVC::create(); });
    board.registerScene("FindCommentVC", [] { return FindCommentVC::create(); });
    board.registerScene("FindDetailVC", [] { return FindDetailVC::create(); });
    board.registerSegue("FindDetailVC", "findcomment", "FindCommentVC",
                        ui::StoryboardSegue::Kind::Push);
}
