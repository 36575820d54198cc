#pragma once

// The cinema programme of the samples (data/schedule.json): which catalogue movies each venue
// shows (in the order its carousel lists them), the showings with their
// dates, times and prices, and failures kept for given parameters of a method.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct ScheduledShowing {
    std::string id;  // stable: the seat maps are keyed by it
    std::string movie;
    std::string venue;
    std::string date;  // "yyyyMMdd"
    std::string starttime, endtime, type, site;
    std::string price, oprice;  // yuan, as texts
    bool soldOut = false;       // not among a venue's next showings
    std::int64_t startsAt = 0;  // seconds since 1970: no longer sold from then on

    std::int64_t priceCents() const;
    // Not sold out and not started.
    bool onSale(std::int64_t now) const { return !soldOut && now < startsAt; }
};

class CatalogueState;
class SampleDays;

class MovieSchedule {
  public:
    // Reads the parsed schedule.json, its dates moved to the server's days; throws
    // std::runtime_error when its shape is wrong or a movie is not one of the catalogue's.
    void load(const nlohmann::json& doc, const CatalogueState& catalogue, const SampleDays& days);

    // The catalogue's record of a movie (type 0); none for another id or a performance.
    static const nlohmann::json* movie(const CatalogueState& catalogue, const std::string& id);
    // The venue's movies in its order; none for a venue that shows no movies.
    const std::vector<std::string>* venueMovies(const std::string& venue) const;
    // Dates of the movie's showings, ascending, each once; only at the venue when one is given.
    std::vector<std::string> dates(const std::string& movie, const std::string& venue = {}) const;
    // Showings of the movie on the date in time order; only at the venue when one is given.
    std::vector<const ScheduledShowing*> showings(const std::string& movie, const std::string& date,
                                                  const std::string& venue = {}) const;

    // Every showing, by date and time.
    const std::vector<ScheduledShowing>& all() const { return showings_; }
    // The lowest price of the movie's showings not sold out; none when it has none.
    std::optional<std::int64_t> lowestPriceCents(const std::string& movie) const;

    // The message of a kept failure whose parameters all match the call's; empty when none.
    std::string failure(const std::string& method,
                        const std::map<std::string, std::string>& params) const;

  private:
    std::map<std::string, std::vector<std::string>> venues_;
    std::vector<ScheduledShowing> showings_;
    struct Failure {
        std::string method;
        std::map<std::string, std::string> params;
        std::string msg;
    };
    std::vector<Failure> failures_;
};

}  // namespace devserver
