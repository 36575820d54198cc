#pragma once

#include "platform/services/Coordinate.h"

namespace services::map {

class MapView;

// Hears what the user does with a map view. The map view holds it weakly.
class MapViewDelegate {
  public:
    virtual ~MapViewDelegate() = default;
    virtual void mapViewClickedBlank(MapView& mapView, const Coordinate& coordinate) = 0;
    virtual void mapViewDoubleClicked(MapView& mapView, const Coordinate& coordinate) = 0;
    virtual void mapViewDidFinishLoading(MapView& mapView) = 0;
};

}  // namespace services::map
