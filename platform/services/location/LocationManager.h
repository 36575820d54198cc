#pragma once

#include <memory>
#include <optional>

#include "platform/services/location/LocationManagerDelegate.h"

namespace services::location {

// Asks for permission to use the location and reports the device's position to its delegate,
// always from the run loop. Reports come only while updating, with permission, and when the
// location service knows a position.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
  public:
    static constexpr double kAccuracyBest = -1;

    static std::shared_ptr<LocationManager> create();

    // Shows the permission prompt when the user has not answered it yet.
    void requestAlwaysAuthorization();
    bool alwaysRequested() const { return alwaysRequested_; }

    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    double desiredAccuracy() const { return desiredAccuracy_; }

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }

    // Reports the known position soon after starting, then each new one; refused permission is
    // reported as an error.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

    const std::optional<Location>& location() const { return location_; }  // the last reported

  private:
    friend class LocationService;
    LocationManager() = default;

    void reportLater(std::optional<Location> position, std::optional<LocationError> error);

    bool alwaysRequested_ = false;
    double desiredAccuracy_ = 100;
    bool updating_ = false;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::optional<Location> location_;
};

}  // namespace services::location
