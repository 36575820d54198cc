#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/map/GeocodeResult.h"

namespace services::map {

// The stand-in's map data: the few address texts it can place, each with the place and the
// component's wording of its address.
class KnownPlaces {
  public:
    struct Entry {
        std::string text;  // what a caller sends
        GeocodeResult place;
    };

    static const std::vector<Entry>& all();
    // Surrounding spaces do not count; otherwise the text must match exactly.
    static std::optional<GeocodeResult> find(std::string_view text);
};

}  // namespace services::map
