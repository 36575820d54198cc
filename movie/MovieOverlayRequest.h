#pragma once

// The movie screens' requests whose success leaves the loading overlay up: the screen takes it
// down once it has shown what the answer starts.

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ui/ProgressOverlay.h"
#include "request/ReqBase.h"

// Sends req; the answer goes to the screen's show while the screen lives, and a screen already
// gone leaves the overlay to be taken down here.
template <class Screen>
void getKeepingOverlay(ReqBase& req, const std::shared_ptr<Screen>& screen,
                       void (Screen::*show)(const nlohmann::json& answer)) {
    req.dismissLoadingMsgManual = true;
    std::weak_ptr<Screen> weak = screen;
    req.get(
        [weak, show](nlohmann::json& answer) {
            if (auto shown = weak.lock())
                (shown.get()->*show)(answer);
            else
                ui::ProgressOverlay::shared().dismiss();
        },
        nullptr);
}
