/*
 * Answers an address text from the known places, looked up when the request is made and delivered
 * later from the run loop. The result goes to whichever delegate is set at delivery time.
 */
#include "platform/services/map/Geocoder.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/map/KnownPlaces.h"

namespace services::map {

std::shared_ptr<Geocoder> Geocoder::create() {
    return std::shared_ptr<Geocoder>(new Geocoder());
}

bool Geocoder::geocode(const GeocodeOption& option) {
    // Text made only of spaces, tabs and line breaks counts as empty: no request is sent and no
    // answer comes.
    if (option.address.find_first_not_of(" \t\r\n") == std::string::npos)
        return false;
    auto place = KnownPlaces::find(option.address);
    std::weak_ptr<Geocoder> weakSelf = weak_from_this();
    // Weakly held, so a geocoder released before the loop runs gets no answer.
    foundation::RunLoop::main().defer([weakSelf, place] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto delegate = self->delegate_.lock();
        if (!delegate)
            return;
        if (place)
            delegate->geocodeResult(*self, *place, kGeocodeOk);
        else
            delegate->geocodeResult(*self, GeocodeResult{}, kGeocodeNotFound);
    });
    return true;
}

}  // namespace services::map
