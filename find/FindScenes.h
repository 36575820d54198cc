#pragma once

#include "platform/ui/Storyboard.h"

// The Find scenes: the "发现" tab "FindListVC", the article "FindDetailVC" with its transition
// "findcomment", and the comment screen "FindCommentVC".
void registerFindScenes(ui::Storyboard& board);
