/*
 * Sends each target's action once per recognize call, but only while the recogniser is enabled.
 */
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create() {
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
}

void TapGestureRecognizer::recognize() {
    if (!isEnabled())
        return;
    // A target's action may drop the last reference to the recogniser.
    auto keep = shared_from_this();
    actions_.send(*this, 1);
}

}  // namespace ui
