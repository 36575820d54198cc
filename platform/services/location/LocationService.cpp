/*
 * Holds the device's simulated position and permission state, and the weak list of updating
 * managers. Each change of position, error or permission is pushed to the live updating managers
 * through their deferred reportLater.
 */
#include "platform/services/location/LocationService.h"

#include <algorithm>

#include "platform/services/location/LocationManager.h"

namespace services::location {

namespace {
std::unique_ptr<LocationService>& sharedService() {
    static std::unique_ptr<LocationService> service;
    return service;
}
}  // namespace

LocationService& LocationService::shared() {
    if (!sharedService())
        sharedService() = std::make_unique<LocationService>();
    return *sharedService();
}

void LocationService::resetShared() {
    sharedService().reset();
}

bool LocationService::isAuthorized() const {
    return status_ == AuthorizationStatus::AuthorizedAlways ||
           status_ == AuthorizationStatus::AuthorizedWhenInUse;
}

void LocationService::setPosition(std::optional<Location> position) {
    position_ = std::move(position);
    // A cleared position, or one set without permission, is stored but nothing is reported.
    if (!position_ || !isAuthorized())
        return;
    for (auto& manager : updatingManagers())
        manager->reportLater(position_, std::nullopt);
}

void LocationService::fail(LocationError error) {
    for (auto& manager : updatingManagers())
        manager->reportLater(std::nullopt, error);
}

void LocationService::askPermission(bool always) {
    // The prompt shows at most once: after any answer, repeated requests change nothing and are
    // not counted.
    if (status_ != AuthorizationStatus::NotDetermined)
        return;
    ++promptCount_;
    status_ = promptAnswer_;
    // A when-in-use request cannot grant always: an AuthorizedAlways answer becomes
    // AuthorizedWhenInUse.
    if (!always && status_ == AuthorizationStatus::AuthorizedAlways)
        status_ = AuthorizationStatus::AuthorizedWhenInUse;
    // Managers started before the answer begin (or fail) now.
    tellUpdatingOfStatus();
}

void LocationService::changeAuthorizationStatus(AuthorizationStatus status) {
    // Setting the same status reports nothing, so managers hear no repeated error or position.
    if (status == status_)
        return;
    status_ = status;
    tellUpdatingOfStatus();
}

void LocationService::tellUpdatingOfStatus() {
    for (auto& manager : updatingManagers()) {
        // NotDetermined, or authorized without a position, reports nothing.
        if (status_ == AuthorizationStatus::Denied)
            manager->reportLater(std::nullopt, LocationError{kLocationDenied});
        else if (position_ && isAuthorized())
            manager->reportLater(position_, std::nullopt);
    }
}

void LocationService::addUpdating(const std::shared_ptr<LocationManager>& manager) {
    // Removing first keeps a manager listed once even if it starts updating twice.
    removeUpdating(manager.get());
    updating_.push_back(manager);
}

void LocationService::removeUpdating(const LocationManager* manager) {
    std::erase_if(updating_, [manager](const std::weak_ptr<LocationManager>& weak) {
        auto strong = weak.lock();
        // Expired entries are dropped as well, whatever manager is named.
        return !strong || strong.get() == manager;
    });
}

std::vector<std::shared_ptr<LocationManager>> LocationService::updatingManagers() {
    std::vector<std::shared_ptr<LocationManager>> managers;
    // Expired entries are pruned, and strong copies are returned, so managers stay alive while the
    // caller loops over them.
    std::erase_if(updating_, [](const auto& weak) { return weak.expired(); });
    for (auto& weak : updating_) {
        if (auto manager = weak.lock())
            managers.push_back(manager);
    }
    return managers;
}

}  // namespace services::location
