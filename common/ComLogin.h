#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"

// The sign-in gate that actions needing a signed-in user go through. The block is told YES when
// the action may go on for a signed-in user:
// - no stored user key: the block is kept as ComObj loginCallBack and the main navigation
//   controller brings up sign-in; the sign-in screens run the block later (YES after signing in,
//   NO when the user goes back);
// - a stored key: a silent "me" request; its profile is stored as ComObj userInfo and the block
//   runs with YES; a rejected key (status -2) brings up sign-in as above; any other failure, no
//   network included, runs the block with YES.
// Nothing shows while the request runs. A block of none is never run.
void checkLogin(std::function<void(bool)> block);

// checkLogin for an action a screen's button starts: the button stays disabled until the gate
// answers; on YES, and while the screen lives, the action runs on it.
template <class Screen, class Action>
void checkLoginFrom(ui::Button& sender, const std::shared_ptr<Screen>& screen, Action action) {
    sender.setEnabled(false);
    std::weak_ptr<ui::Button> button =
        std::static_pointer_cast<ui::Button>(sender.shared_from_this());
    std::weak_ptr<Screen> weak = screen;
    checkLogin([weak, button, action](bool ok) {
        if (auto b = button.lock())
            b->setEnabled(true);
        auto shown = weak.lock();
        if (ok && shown)
            std::invoke(action, *shown);
    });
}
