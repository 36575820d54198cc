/*
 * Loads the venue file once into entries of trimmed address text and place, and answers exact
 * lookups against them. Entries missing an address, a latitude or a longitude, or with a blank
 * address, are skipped.
 */
#include "platform/services/map/KnownPlaces.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"

namespace services::map {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    auto first = text.find_first_not_of(spaces);
    // All-space text yields an empty view: "  Main St \n" gives "Main St", and " \t" gives "".
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

std::optional<KnownPlaces::Entry> entryOf(const nlohmann::json& venue) {
    if (!venue.is_object())
        return std::nullopt;
    auto address = venue.find("address");
    auto lat = venue.find("lat");
    auto lng = venue.find("lng");
    // Numeric lat and lng are required; string numbers make the venue skipped.
    if (address == venue.end() || !address->is_string() || lat == venue.end() ||
        !lat->is_number() || lng == venue.end() || !lng->is_number())
        return std::nullopt;
    KnownPlaces::Entry entry;
    entry.text = std::string(trimmed(address->get<std::string>()));
    if (entry.text.empty())
        return std::nullopt;
    entry.place.location = {lat->get<double>(), lng->get<double>()};
    auto wording = venue.find("mapAddress");
    entry.place.address =
        wording != venue.end() && wording->is_string() ? wording->get<std::string>() : entry.text;
    return entry;
}

}  // namespace

std::filesystem::path KnownPlaces::file() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* f = std::getenv("DOVREL_MAP_PLACES"); f && *f)
        return f;
    if (const char* s = std::getenv("DOVREL_SOURCE_DIR"); s && *s)
        return std::filesystem::path(s) / "devserver/data/venues.json";
    return DOVREL_DEFAULT_MAP_PLACES;
}

std::vector<KnownPlaces::Entry> KnownPlaces::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // An unreadable file leaves the text empty, so the parse below fails and the same log line is
    // written.
    if (in)
        text << in.rdbuf();
    // Passing false makes a malformed document come back as a discarded value instead of throwing.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto venues = doc.is_object() ? doc.find("venues") : doc.end();
    if (!doc.is_object() || venues == doc.end() || !venues->is_array()) {
        foundation::logLine("map: no places in " + file.string());
        return {};
    }
    std::vector<Entry> entries;
    for (const auto& venue : *venues) {
        if (auto entry = entryOf(venue))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

const std::vector<KnownPlaces::Entry>& KnownPlaces::all() {
    // Loaded once per process: later changes to the file or the variables are not seen.
    static const std::vector<Entry> entries = load(file());
    return entries;
}

std::optional<GeocodeResult> KnownPlaces::find(std::string_view text) {
    std::string_view key = trimmed(text);
    if (key.empty())
        return std::nullopt;
    for (const auto& entry : all()) {
        // The match is exact and case-sensitive; with duplicate texts the first entry in file
        // order wins.
        if (entry.text == key)
            return entry.place;
    }
    return std::nullopt;
}

}  // namespace services::map
