#include "order/AddressSelection.h"

// The delivery address list is not in the application yet: there is no list to prepare.
bool selectAddressFor(ui::StoryboardSegue& /*segue*/,
                      std::function<void(const nlohmann::json& address)> /*handler*/) {
    return false;
}
