#pragma once

#include <string>

#include "platform/services/Coordinate.h"

namespace services::map {

// Error codes of a geocoding answer.
enum GeocodeError : int {
    kGeocodeOk = 0,
    kGeocodeNotFound = 1,
};

// A place found for an address text; the address is the component's own wording of it.
struct GeocodeResult {
    Coordinate location;
    std::string address;
};

}  // namespace services::map
