#pragma once

#include <memory>

#include "platform/ui/Storyboard.h"

// The main storyboard, registered in code: the main navigation controller with the tab
// controller as its root, the tab screens, and the transitions other screens perform.
std::shared_ptr<ui::Storyboard> createMainStoryboard();
