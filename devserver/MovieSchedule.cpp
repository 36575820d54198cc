/*
 * Builds the movie schedule from a parsed document, checked against the catalogue and the sample
 * days, and answers queries over it. load reads venues first, since each showing must name a venue
 * that lists its movie; showing dates and failure date parameters both pass through days.compact
 * so that they compare as the same text. Showings are kept sorted by date then start time and
 * scanned linearly by the queries; failures are canned messages matched by method and parameters.
 */
#include "devserver/MovieSchedule.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <tuple>

#include "devserver/CatalogueState.h"
#include "devserver/SampleDays.h"

namespace devserver {

namespace {

// A missing or null key throws when required and otherwise gives an empty text; a present non-text
// value always throws.
std::string field(const nlohmann::json& record, const char* key, bool required = true) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) {
        if (required)
            throw std::runtime_error(fmt::format("\"{}\" is missing", key));
        return {};
    }
    if (!it->is_string())
        throw std::runtime_error(fmt::format("\"{}\" must be a string", key));
    return it->get<std::string>();
}

const nlohmann::json& array(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array())
        throw std::runtime_error(fmt::format("\"{}\" must be an array", key));
    return *it;
}

}  // namespace

// Example: a price of "12.5" gives 1250 cents; stod throws on a text with no leading number, which
// load turns into a bad price error.
std::int64_t ScheduledShowing::priceCents() const {
    return std::llround(std::stod(price) * 100.0);
}

void MovieSchedule::load(const nlohmann::json& doc, const CatalogueState& catalogue,
                         const SampleDays& days) {
    if (!doc.is_object())
        throw std::runtime_error("expected an object");

    auto venues = doc.find("venues");
    if (venues == doc.end() || !venues->is_object())
        throw std::runtime_error("\"venues\" must be an object");
    for (const auto& [venue, list] : venues->items()) {
        for (const auto& id : list) {
            // A venue may list only items the catalogue holds with type 0; anything else, or a
            // non-text id, ends the load.
            if (!id.is_string() || !movie(catalogue, id.get<std::string>()))
                throw std::runtime_error(
                    fmt::format("venue {}: unknown movie {}", venue, id.dump()));
            venues_[venue].push_back(id.get<std::string>());
        }
    }

    for (const auto& s : array(doc, "showings")) {
        ScheduledShowing showing{field(s, "id"),     field(s, "movie"),        field(s, "venue"),
                                 field(s, "date"),   field(s, "starttime"),    field(s, "endtime"),
                                 field(s, "type"),   field(s, "site"),         field(s, "price"),
                                 field(s, "oprice"), s.value("soldOut", false)};
        showing.date = days.compact(showing.date);
        auto startsAt = SampleDays::localTime(showing.date, showing.starttime);
        // An unreadable date or start time fails the load rather than leaving startsAt unset.
        if (!startsAt)
            throw std::runtime_error(fmt::format("showing {}: bad date or start time", showing.id));
        showing.startsAt = *startsAt;
        // Called here only to reject a bad price early, so priceCents cannot throw when the
        // queries call it later.
        try {
            showing.priceCents();
        } catch (const std::exception&) {
            throw std::runtime_error(fmt::format("showing {}: bad price", showing.id));
        }
        auto shown = venueMovies(showing.venue);
        if (!shown || std::find(shown->begin(), shown->end(), showing.movie) == shown->end())
            throw std::runtime_error(fmt::format("showing {}: venue {} does not list movie {}",
                                                 showing.id, showing.venue, showing.movie));
        showings_.push_back(std::move(showing));
    }
    // The comparison is on the texts, so the order follows time only while dates and times share
    // one fixed-width format; stable sorting keeps ties in file order.
    std::stable_sort(showings_.begin(), showings_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.date, a.starttime) < std::tie(b.date, b.starttime);
    });

    if (auto failures = doc.find("failures"); failures != doc.end()) {
        for (const auto& f : *failures) {
            Failure failure{field(f, "method"), {}, field(f, "msg")};
            const nlohmann::json params = f.value("params", nlohmann::json::object());
            for (const auto& [key, value] : params.items())
                failure.params[key] = key == "date" ? days.compact(value.get<std::string>())
                                                    : value.get<std::string>();
            failures_.push_back(std::move(failure));
        }
    }
}

const nlohmann::json* MovieSchedule::movie(const CatalogueState& catalogue, const std::string& id) {
    const nlohmann::json* item = catalogue.item(id);
    if (!item || item->value("type", -1) != 0)
        return nullptr;
    return item;
}

const std::vector<std::string>* MovieSchedule::venueMovies(const std::string& venue) const {
    auto it = venues_.find(venue);
    return it == venues_.end() ? nullptr : &it->second;
}

std::vector<std::string> MovieSchedule::dates(const std::string& movie,
                                              const std::string& venue) const {
    // The set drops duplicates and yields the dates in ascending text order; an empty venue means
    // every venue.
    std::set<std::string> found;
    for (const auto& s : showings_) {
        if (s.movie == movie && (venue.empty() || s.venue == venue))
            found.insert(s.date);
    }
    return {found.begin(), found.end()};
}

std::vector<const ScheduledShowing*> MovieSchedule::showings(const std::string& movie,
                                                             const std::string& date,
                                                             const std::string& venue) const {
    std::vector<const ScheduledShowing*> found;
    for (const auto& s : showings_) {
        if (s.movie == movie && s.date == date && (venue.empty() || s.venue == venue))
            found.push_back(&s);
    }
    return found;
}

std::optional<std::int64_t> MovieSchedule::lowestPriceCents(const std::string& movie) const {
    std::optional<std::int64_t> lowest;
    for (const auto& s : showings_) {
        // Sold-out showings are skipped, so the result is none when the movie has no showing or
        // all of them are sold out.
        if (s.movie == movie && !s.soldOut && (!lowest || s.priceCents() < *lowest))
            lowest = s.priceCents();
    }
    return lowest;
}

std::string MovieSchedule::failure(const std::string& method,
                                   const std::map<std::string, std::string>& params) const {
    // The first failure in file order whose method matches and whose every parameter is present
    // with an equal value wins; one with no parameters matches any call of its method; an empty
    // text means no failure.
    for (const auto& f : failures_) {
        if (f.method != method)
            continue;
        bool matches = std::all_of(f.params.begin(), f.params.end(), [&](const auto& p) {
            auto it = params.find(p.first);
            return it != params.end() && it->second == p.second;
        });
        if (matches)
            return f.msg;
    }
    return {};
}

}  // namespace devserver
