/*
 * Returns the first venue whose id matches, by linear scan, or null.
 */
#include "devserver/VenueList.h"

namespace devserver {

const Venue* VenueList::find(const std::string& id) const {
    for (const auto& v : venues_) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

}  // namespace devserver
