#pragma once

#include <vector>

#include "platform/services/Coordinate.h"

namespace services::map {

// A shape drawn over the map along its points.
class Overlay {
  public:
    virtual ~Overlay() = default;
    std::vector<Coordinate> points;
};

}  // namespace services::map
