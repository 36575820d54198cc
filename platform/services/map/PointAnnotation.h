#pragma once

#include <string>

#include "platform/services/Coordinate.h"

namespace services::map {

// A titled point marked on a map view.
class PointAnnotation {
  public:
    Coordinate coordinate;
    std::string title;
};

}  // namespace services::map
