/*
 * Holds the performances by id, each with show times and price levels whose stores count the
 * tickets left. Performances are read from plays.json with their times moved to the server's days,
 * and a time that does not parse stops the load with the file named. When the file was read, the
 * book registers with the order book, so a closed unpaid performance order gives its tickets back
 * to its price level.
 */
#include "devserver/PlayBook.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "devserver/SampleDays.h"

#include "devserver/SampleFile.h"
#include "devserver/ServerState.h"

namespace devserver {

const PlayTime* Performance::time(const std::string& timeId) const {
    // Linear search; an unknown id gives null.
    for (const auto& t : times) {
        if (t.id == timeId)
            return &t;
    }
    return nullptr;
}

PlayPrice* Performance::price(const std::string& priceId) {
    for (auto& p : prices) {
        if (p.id == priceId)
            return &p;
    }
    return nullptr;
}

void PlayBook::add(Performance performance) {
    // The id is copied before the move, and a later performance with the same id replaces the
    // earlier one.
    std::string id = performance.id;
    plays_[id] = std::move(performance);
}

Performance* PlayBook::find(const std::string& id) {
    auto it = plays_.find(id);
    return it == plays_.end() ? nullptr : &it->second;
}

// Performance orders keep "<performance>|<price>" as their key.
void PlayBook::release(const Order& order) {
    // Movie orders and paid orders leave every store unchanged.
    if (order.type != Order::kPlay || order.isPaid())
        return;
    // A key such as "p1|vip" names performance p1 and price vip. A key without a bar, or one
    // naming an unknown performance or price, is ignored.
    auto bar = order.showingKey.find('|');
    if (bar == std::string::npos)
        return;
    Performance* play = find(order.showingKey.substr(0, bar));
    PlayPrice* price = play ? play->price(order.showingKey.substr(bar + 1)) : nullptr;
    if (price)
        price->stores += order.count;
}

namespace {

Performance readPerformance(const nlohmann::json& r, const SampleDays& days) {
    Performance p;
    p.id = r.at("id").get<std::string>();
    p.title = r.value("title", "");
    p.img = r.value("img", "");
    p.place = r.value("place", "");
    p.placeAddr = r.value("placeAddr", "");
    p.placeTel = r.value("placeTel", "");
    p.ticketPlaces = r.value("ticketPlaces", std::vector<std::string>{});
    p.pricesAsText = r.value("pricesAsText", false);
    p.failure = r.value("failure", "");
    for (const auto& t : r.value("times", nlohmann::json::array())) {
        // Each time is compacted first and must then read as yyyyMMddHHmm in local time to give
        // its start.
        PlayTime time{t.at("id").get<std::string>(), days.compact(t.at("time").get<std::string>())};
        auto startsAt = SampleDays::localTime(time.time);
        if (!startsAt)
            throw std::runtime_error(fmt::format("time {}: not yyyyMMddHHmm", time.id));
        time.startsAt = *startsAt;
        p.times.push_back(std::move(time));
    }
    for (const auto& q : r.value("prices", nlohmann::json::array()))
        p.prices.push_back({q.at("id").get<std::string>(), q.at("price").get<std::int64_t>(),
                            q.at("stores").get<int>()});
    return p;
}

}  // namespace

void loadPlaySamples(const std::filesystem::path& dataDir, ServerState& state,
                     const SampleDays& days) {
    auto& book = state.plays();
    const auto file = dataDir / "plays.json";
    const bool read = readSampleFile(file, [&](const nlohmann::json& doc) {
        for (const auto& record : doc.value("plays", nlohmann::json::array())) {
            // Wrapping prefixes the file name to the reader's messages, such as a time that does
            // not parse.
            try {
                book.add(readPerformance(record, days));
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
            }
        }
    });
    // Without the file no listener is added, so closing orders changes no stores.
    if (!read)
        return;
    // The listener holds the play book by reference and gives the order's count back to its price
    // level on each close.
    state.orders().addReleaseListener([&book](const Order& order) { book.release(order); });
}

}  // namespace devserver
