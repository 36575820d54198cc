#include "order/AddressSelection.h"

bool selectAddressFor(ui::StoryboardSegue& /*segue*/,
                      std::function<void(const nlohmann::json& address)> /*handler*/) {
    return false;  // TEMP until the address list lands
}
