#include "order/AddressSelection.h"

#include <utility>

#include "address/MyAddressVC.h"

bool selectAddressFor(ui::StoryboardSegue& segue,
                      std::function<void(const nlohmann::json& address)> handler) {
    // Reports whether MyAddressVC::prepareSelect returned a non-null result, passing the handler
    // on.
    return MyAddressVC::prepareSelect(segue, std::move(handler)) != nullptr;
}
