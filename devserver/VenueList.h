#pragma once

// The venues of the samples (data/venues.json). The map stand-in reads the same file for the
// places its geocoder knows, so every venue address the server sends is found on the map.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

struct Venue {
    std::string id;
    std::string name;
    std::string address;  // as the catalogue and the venue lists send it
    std::string tel;
    double lat = 0;
    double lng = 0;
};

class VenueList {
  public:
    void add(Venue venue) { venues_.push_back(std::move(venue)); }
    const std::vector<Venue>& all() const { return venues_; }
    // None for an unknown id.
    const Venue* find(const std::string& id) const;

  private:
    std::vector<Venue> venues_;
};

}  // namespace devserver
