#pragma once

#include <string>

namespace services::map {

// What to find: an address text.
struct GeocodeOption {
    std::string address;
};

}  // namespace services::map
