#pragma once

#include "platform/ui/Storyboard.h"

// The account scenes: "LoginNavVC" (a new sign-in stack with its root "LoginVC"), "LoginVC" and
// the "me" tab "MeVC".
void registerAccountScenes(ui::Storyboard& board);
