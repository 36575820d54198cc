#pragma once

#include "platform/services/map/GeocodeResult.h"

namespace services::map {

class Geocoder;

// Hears a geocoder's answers. The geocoder holds it weakly.
class GeocoderDelegate {
  public:
    virtual ~GeocoderDelegate() = default;
    // errorCode kGeocodeOk: the result holds the place; otherwise the result is empty.
    virtual void geocodeResult(Geocoder& geocoder, const GeocodeResult& result, int errorCode) = 0;
};

}  // namespace services::map
