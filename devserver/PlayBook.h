#pragma once

// The performances' plans: their times, their price levels with the tickets left at each, and
// what an order of them carries (venue, pickup places). A performance order takes its count
// from the stock of its price; when the order book closes it unpaid, the tickets go back.
//
//   Performance* p = state.plays().find("201");
//   PlayPrice* price = p->price("201-p1");

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devserver {

class SampleDays;
class ServerState;
struct Order;

struct PlayTime {
    std::string id;
    std::string time;           // compact digits "yyyyMMddHHmm"
    std::int64_t startsAt = 0;  // seconds since 1970: no longer sold from then on
};

struct PlayPrice {
    std::string id;
    std::int64_t cents = 0;
    int stores = 0;
};

struct Performance {
    std::string id;
    std::string title;
    std::string img;
    std::string place;
    std::string placeAddr;
    std::string placeTel;
    std::vector<std::string> ticketPlaces;
    std::vector<PlayTime> times;
    std::vector<PlayPrice> prices;
    bool pricesAsText = false;  // "price" and "stores" sent as texts of digits
    std::string failure;        // non-empty: the plan is refused with this message

    const PlayTime* time(const std::string& timeId) const;
    PlayPrice* price(const std::string& priceId);
};

class PlayBook {
  public:
    static constexpr int kMaxCount = 4;

    void add(Performance performance);
    // None for an unknown id.
    Performance* find(const std::string& id);

    // The order's tickets go back to their price (an unpaid performance order was closed).
    void release(const Order& order);

  private:
    std::map<std::string, Performance> plays_;
};

// Reads plays.json of the data folder into the state's play book, its times moved to the
// server's days, and gives the tickets of closed orders back. Throws std::runtime_error naming
// the file when it is malformed; a missing file adds nothing.
void loadPlaySamples(const std::filesystem::path& dataDir, ServerState& state,
                     const SampleDays& days);

}  // namespace devserver
