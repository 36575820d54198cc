#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/ui/StoryboardSegue.h"

// Makes the address list a transition leads to a picker whose choice goes to `handler`; false
// when the destination is no address list.
bool selectAddressFor(ui::StoryboardSegue& segue,
                      std::function<void(const nlohmann::json& address)> handler);
