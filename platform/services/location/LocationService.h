#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/services/location/Location.h"

namespace services::location {

class LocationManager;

// The device's location service, as tests and the simulator set it: where the device is (none
// by default: no position known), what the user has answered to the permission prompt and
// what they will answer when asked. Managers that are updating hear every change of position.
class LocationService {
  public:
    static LocationService& shared();
    static void resetShared();  // no position, not asked yet, the prompt will be allowed

    void setPosition(std::optional<Location> position);
    const std::optional<Location>& position() const { return position_; }
    // Tells every updating manager that no position can be found, or the given error.
    void fail(LocationError error);

    AuthorizationStatus authorizationStatus() const { return status_; }
    void setAuthorizationStatus(AuthorizationStatus status) { status_ = status; }
    // The user's answer when the prompt shows (AuthorizedAlways unless set).
    void setPromptAnswer(AuthorizationStatus answer) { promptAnswer_ = answer; }
    // The user changes the permission in the device's settings: updating managers begin, or
    // hear that they are refused.
    void changeAuthorizationStatus(AuthorizationStatus status);
    int promptCount() const { return promptCount_; }  // how often the prompt was shown

    bool isAuthorized() const;

  private:
    friend class LocationManager;
    void askPermission(bool always);
    void tellUpdatingOfStatus();
    void addUpdating(const std::shared_ptr<LocationManager>& manager);
    void removeUpdating(const LocationManager* manager);
    std::vector<std::shared_ptr<LocationManager>> updatingManagers();

    std::optional<Location> position_;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    AuthorizationStatus promptAnswer_ = AuthorizationStatus::AuthorizedAlways;
    int promptCount_ = 0;
    std::vector<std::weak_ptr<LocationManager>> updating_;
};

}  // namespace services::location
