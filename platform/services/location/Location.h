#pragma once

#include "platform/services/Coordinate.h"

namespace services::location {

// One position report of the device.
struct Location {
    Coordinate coordinate;
    double horizontalAccuracy = 0;  // metres
    bool operator==(const Location&) const = default;
};

// What the location service reports instead of a position.
enum LocationErrorCode : int {
    kLocationUnknown = 0,  // no position could be found for now
    kLocationDenied = 1,   // the user does not allow this application to use the location
};

struct LocationError {
    int code = kLocationUnknown;
};

// The user's answer to the location permission prompt.
enum class AuthorizationStatus { NotDetermined, Denied, AuthorizedAlways, AuthorizedWhenInUse };

}  // namespace services::location
