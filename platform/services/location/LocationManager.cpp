/*
 * Lets one client register with the shared location service as updating and receive the service's
 * reports. Each report goes through reportLater, which defers it to the run loop. It is dropped if
 * the manager is gone or has stopped updating by then.
 */
#include "platform/services/location/LocationManager.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/location/LocationService.h"

namespace services::location {

std::shared_ptr<LocationManager> LocationManager::create() {
    // The constructor is private, so every manager is owned by a shared_ptr, which weak_from_this
    // in reportLater needs.
    return std::shared_ptr<LocationManager>(new LocationManager());
}

void LocationManager::requestAlwaysAuthorization() {
    // Set even when the service shows no prompt because the user has already answered.
    alwaysRequested_ = true;
    LocationService::shared().askPermission(true);
}

void LocationManager::startUpdatingLocation() {
    auto& service = LocationService::shared();
    updating_ = true;
    service.addUpdating(shared_from_this());
    // Starting reports the current state at once: denied gives an error, and an authorized service
    // with a position reports it. Otherwise the manager waits for the service to report.
    if (service.authorizationStatus() == AuthorizationStatus::Denied)
        reportLater(std::nullopt, LocationError{kLocationDenied});
    else if (service.isAuthorized() && service.position())
        reportLater(service.position(), std::nullopt);
}

void LocationManager::stopUpdatingLocation() {
    // Clearing updating_ also drops reports already deferred but not yet delivered.
    updating_ = false;
    LocationService::shared().removeUpdating(this);
}

// Reports made while updating are dropped if updates stop before the loop delivers them.
void LocationManager::reportLater(std::optional<Location> position,
                                  std::optional<LocationError> error) {
    std::weak_ptr<LocationManager> weakSelf = weak_from_this();
    foundation::RunLoop::main().defer([weakSelf, position, error] {
        auto self = weakSelf.lock();
        if (!self || !self->updating_)
            return;
        // The position is stored even when no delegate is there to hear it.
        if (position)
            self->location_ = position;
        auto delegate = self->delegate_.lock();
        if (!delegate)
            return;
        if (position)
            delegate->didUpdateLocations(*self, {*position});
        else if (error)
            delegate->didFailWithError(*self, *error);
    });
}

}  // namespace services::location
