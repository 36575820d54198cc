#pragma once

#include "platform/ui/Storyboard.h"

// The Find scenes: the comment screen "FindCommentVC".
void registerFindScenes(ui::Storyboard& board);
