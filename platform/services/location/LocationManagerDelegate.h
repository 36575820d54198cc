#pragma once

#include <vector>

#include "platform/services/location/Location.h"

namespace services::location {

class LocationManager;

// Hears a location manager's reports. The manager holds it weakly.
class LocationManagerDelegate {
  public:
    virtual ~LocationManagerDelegate() = default;
    // The last element is the newest position.
    virtual void didUpdateLocations(LocationManager& manager,
                                    const std::vector<Location>& locations) = 0;
    virtual void didFailWithError(LocationManager& manager, const LocationError& error) = 0;
};

}  // namespace services::location
