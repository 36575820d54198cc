#pragma once

namespace services {

// A place on the earth in degrees, as the map component and the location service give it.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

}  // namespace services
