#pragma once

#include "platform/ui/Storyboard.h"

// The delivery address scenes: the list "MyAddressVC", the editor "MyAddressDetailVC" and the
// three area levels "MyAddressArea1VC" to "MyAddressArea3VC", with their transitions.
void registerAddressScenes(ui::Storyboard& board);
