/*
 * Keeps one lazily created shared log. record drops the oldest offers so that at most kLimit
 * remain.
 */
#include "platform/services/OfferedUrls.h"

#include <memory>

namespace services {

namespace {
std::unique_ptr<OfferedUrls>& sharedOffers() {
    static std::unique_ptr<OfferedUrls> offers;
    return offers;
}
}  // namespace

OfferedUrls& OfferedUrls::shared() {
    if (!sharedOffers())
        sharedOffers() = std::make_unique<OfferedUrls>();
    return *sharedOffers();
}

void OfferedUrls::resetShared() {
    sharedOffers().reset();
}

void OfferedUrls::record(std::string library, std::string url) {
    // For example, with 32 stored, all but the last 31 are erased, leaving room for the new offer
    // and keeping 32.
    if (offers_.size() >= kLimit)
        offers_.erase(offers_.begin(), offers_.end() - (kLimit - 1));
    offers_.push_back({std::move(library), std::move(url)});
}

}  // namespace services
