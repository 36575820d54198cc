#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/map/GeocodeResult.h"

namespace services::map {

// The stand-in's map data: the address texts it can place, each with the place and the
// component's wording of its address. They are the stand-in server's venues, read once from its
// venue file ({"venues": [{"address", "lat", "lng", "mapAddress"?}]}), so that every venue the
// server names can be found on the map.
class KnownPlaces {
  public:
    struct Entry {
        std::string text;  // what a caller sends
        GeocodeResult place;
    };

    static const std::vector<Entry>& all();
    // Surrounding spaces do not count; otherwise the text must match exactly.
    static std::optional<GeocodeResult> find(std::string_view text);

    // DOVREL_MAP_PLACES, else the venue file of the source tree (DOVREL_SOURCE_DIR or the
    // compiled-in one).
    static std::filesystem::path file();
    // The entries of a venue file; none (and one log line) when it cannot be read.
    static std::vector<Entry> load(const std::filesystem::path& file);
};

}  // namespace services::map
