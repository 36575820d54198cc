#pragma once

#include <memory>

#include "platform/services/map/GeocodeOption.h"
#include "platform/services/map/GeocoderDelegate.h"

namespace services::map {

// Finds the place of an address text; each request sent gets one answer, from the run loop,
// through the delegate set at the time of the answer.
class Geocoder : public std::enable_shared_from_this<Geocoder> {
  public:
    static std::shared_ptr<Geocoder> create();

    void setDelegate(std::weak_ptr<GeocoderDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GeocoderDelegate> delegate() const { return delegate_.lock(); }

    // Whether the request was sent: not for an empty address text.
    bool geocode(const GeocodeOption& option);

  private:
    Geocoder() = default;

    std::weak_ptr<GeocoderDelegate> delegate_;
};

}  // namespace services::map
