/*
 * Answers the cinema-programme methods from the schedule, the venue list and the catalogue. Each
 * handler first asks the schedule whether the method should fail for these parameters, then checks
 * the movie and venue ids, then reads dates or showings. Dates go out with a weekday caption. A
 * caller position orders venues by great-circle distance. Showings are filtered with onSale
 * against the order book's clock.
 */
#include "devserver/methods/MovieMethods.h"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"

namespace devserver {

namespace {

constexpr double kEarthRadiusKm = 6371.0;

// An empty message means carry on. This check runs before the id checks, so a kept failure wins
// over an unknown id.
void failIfKept(const Call& call, const ServerState& state) {
    std::string msg = state.schedule().failure(call.method(), call.params());
    if (!msg.empty())
        throw CallFailure(kStatusFailed, msg);
}

// The movie's id as the schedule keys it.
std::string requireMovie(const Call& call, const ServerState& state, const char* key) {
    const std::string& id = call.require(key);
    // The id is checked against the catalogue but returned as given, because the schedule keys
    // movies by their text id.
    if (!MovieSchedule::movie(state.catalogue(), id))
        throw CallFailure(kStatusFailed, "影片不存在");
    return id;
}

const Venue& requireVenue(const Call& call, const ServerState& state, const char* key) {
    const Venue* venue = state.venues().find(call.require(key));
    if (!venue)
        throw CallFailure(kStatusFailed, "影院不存在");
    return *venue;
}

// "20261220,周日": the date, then its weekday as the caption.
std::string dateString(const std::string& date) {
    static const char* const kWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    int y = 0;
    unsigned m = 0, d = 0;
    // Expects YYYYMMDD, so "20261220" reads as y=2026, m=12, d=20. Anything that does not yield
    // three fields comes back unchanged.
    if (std::sscanf(date.c_str(), "%4d%2u%2u", &y, &m, &d) != 3)
        return date;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                    std::chrono::day(d)};
    // Digits that parse but name no real day, such as 20260230, are also returned without a
    // caption.
    if (!ymd.ok())
        return date;
    // c_encoding gives 0 for Sunday through 6 for Saturday, matching kWeekdays. For example,
    // 2026-12-20 gives 0 and is captioned 周日.
    return date + "," + kWeekdays[std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding()];
}

nlohmann::json dateStrings(const std::vector<std::string>& dates) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& date : dates)
        list.push_back(dateString(date));
    return list;
}

struct Position {
    double lat = 0, lng = 0;
};

// "lat,lng" with both in range; none for anything else.
std::optional<Position> readPosition(const std::string& text) {
    Position p;
    char extra = 0;
    // The trailing %c catches anything after the longitude. Extra text makes sscanf return 3, so
    // only exactly two numbers are accepted.
    if (std::sscanf(text.c_str(), "%lf,%lf%c", &p.lat, &p.lng, &extra) != 2)
        return std::nullopt;
    // NaN and infinity can get through sscanf, so they are refused along with degrees out of
    // range.
    if (!std::isfinite(p.lat) || !std::isfinite(p.lng) || std::abs(p.lat) > 90 ||
        std::abs(p.lng) > 180)
        return std::nullopt;
    return p;
}

// Haversine distance on a sphere of radius kEarthRadiusKm. Clamping sqrt(a) to 1 keeps asin in its
// domain when rounding pushes a just above 1.
double distanceKm(const Position& from, const Venue& to) {
    auto rad = [](double deg) { return deg * M_PI / 180.0; };
    const double dLat = rad(to.lat - from.lat);
    const double dLng = rad(to.lng - from.lng);
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(rad(from.lat)) * std::cos(rad(to.lat)) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string distanceText(double km) {
    // Under 1 km the distance shows in whole metres, so 0.4567 becomes "457m". From 1 km it shows
    // one decimal, so 2.34 becomes "2.3km".
    if (km < 1)
        return fmt::format("{}m", static_cast<int>(std::lround(km * 1000)));
    return fmt::format("{:.1f}km", km);
}

std::string webAddress(const std::string& path, const ServerState& state) {
    if (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0)
        return path;
    return state.webBaseAddress() + path;
}

nlohmann::json placeDate(const Call& call, ServerState& state) {
    failIfKept(call, state);
    const std::string movie = requireMovie(call, state, "id");
    return envelope::ok(dateStrings(state.schedule().dates(movie)));
}

nlohmann::json placeList(const Call& call, ServerState& state) {
    failIfKept(call, state);
    const std::string movie = requireMovie(call, state, "id");
    const std::string& date = call.require("date");
    std::optional<Position> from;
    // "pt" is optional, but a given position must parse: a malformed one fails the call rather
    // than being ignored.
    if (auto pt = call.param("pt")) {
        from = readPosition(*pt);
        if (!from)
            throw CallFailure(kStatusFailed, "位置信息有误");
    }

    struct Row {
        const Venue* venue;
        double km;
        std::vector<const ScheduledShowing*> showings;
    };
    std::vector<Row> rows;
    // Rows keep the order of venues().all(). Venues with no showing that day are dropped, and the
    // distance is 0 when no position was given.
    for (const auto& venue : state.venues().all()) {
        auto showings = state.schedule().showings(movie, date, venue.id);
        if (!showings.empty())
            rows.push_back({&venue, from ? distanceKm(*from, venue) : 0.0, std::move(showings)});
    }
    // stable_sort keeps venue order among equal distances. Without "pt" the rows are not
    // reordered.
    if (from) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.km < b.km; });
    }

    const std::int64_t now = state.orders().now();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& row : rows) {
        nlohmann::json times = nlohmann::json::array();
        double lowest = -1;
        // Every showing counts toward the lowest price, even one no longer on sale, while only
        // on-sale start times are listed. A venue can therefore show a price with an empty time
        // list.
        for (const auto* s : row.showings) {
            if (s->onSale(now))
                times.push_back(s->starttime);
            const double price = std::stod(s->price);
            if (lowest < 0 || price < lowest)
                lowest = price;
        }
        // Every row holds at least one showing, so lowest is set. fmt prints it in shortest form,
        // so 35.0 gives "￥35起".
        list.push_back({{"id", row.venue->id},
                        {"name", row.venue->name},
                        {"price", fmt::format("￥{}起", lowest)},
                        {"addr", row.venue->address},
                        {"distance", from ? distanceText(row.km) : std::string()},
                        {"list", times}});
    }
    return envelope::ok(list);
}

nlohmann::json placeMovies(const Call& call, ServerState& state) {
    failIfKept(call, state);
    const Venue& venue = requireVenue(call, state, "id");
    nlohmann::json list = nlohmann::json::array();
    if (const auto* ids = state.schedule().venueMovies(venue.id)) {
        for (const auto& id : *ids) {
            const nlohmann::json* item = MovieSchedule::movie(state.catalogue(), id);
            const std::string name = item->value("name", "");
            list.push_back({{"id", id},
                            {"img", webAddress(item->value("img", ""), state)},
                            {"title", name},
                            {"name", name}});
        }
    }
    return envelope::ok(list);
}

nlohmann::json placeMovieDate(const Call& call, ServerState& state) {
    failIfKept(call, state);
    const Venue& venue = requireVenue(call, state, "placeid");
    const std::string movie = requireMovie(call, state, "movieid");
    return envelope::ok(dateStrings(state.schedule().dates(movie, venue.id)));
}

nlohmann::json playList(const Call& call, ServerState& state) {
    failIfKept(call, state);
    const Venue& venue = requireVenue(call, state, "placeid");
    const std::string movie = requireMovie(call, state, "movieid");
    const std::string& date = call.require("date");
    const std::int64_t now = state.orders().now();
    nlohmann::json list = nlohmann::json::array();
    for (const auto* s : state.schedule().showings(movie, date, venue.id)) {
        // Only what can still be bought: not sold out, not started.
        if (!s->onSale(now))
            continue;
        list.push_back({{"id", s->id},
                        {"starttime", s->starttime},
                        {"endtime", s->endtime},
                        {"type", s->type},
                        {"site", s->site},
                        {"price", s->price},
                        {"oprice", s->oprice}});
    }
    return envelope::ok(list);
}

}  // namespace

void addMovieMethods(MethodTable& table) {
    table.add("place_date", placeDate);
    table.add("place_list", placeList);
    table.add("place_movies", placeMovies);
    table.add("place_movie_date", placeMovieDate);
    table.add("play_list", playList);
}

}  // namespace devserver
