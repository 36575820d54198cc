#pragma once

// The halls of the programme's showings: which seats each has, which are sold, and which are
// held by an order. A seat held by an order is taken while the order is open (unpaid in time,
// or paid); once the order book closes it (cancelled or expired) the seat is free again.
//
//   const Showing* s = state.seats().find("5001");
//   std::string map = state.seats().seatMap(*s, state.orders());   // "id:row:seat:state,..."

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devserver {

class OrderBook;
class ServerState;

struct HallSeat {
    std::string id;  // empty: a gap
    int row = 0;
    int number = 0;
};

struct Showing {
    std::string id;
    std::string movie;  // title
    std::string img;    // poster address, absolute or below the web folder
    std::string cinema;
    std::string cinemaAddr;
    std::string cinemaTel;
    std::string date;  // "2026-12-14"
    std::string time;  // "19:30"
    std::string hall;  // "1号厅"
    std::string kind;  // "国语2D"
    std::int64_t unitPriceCents = 0;
    bool priceAsText = false;   // "unitprice" sent as a text of digits
    std::string failure;        // non-empty: "get_seat" refuses with this message
    std::int64_t startsAt = 0;  // seconds since 1970: no longer sold from then on
    std::vector<std::vector<HallSeat>> rows;
    std::set<std::string> sold;  // sold before the server started
};

class SeatBook {
  public:
    static constexpr std::size_t kMaxSeatsPerOrder = 4;

    void add(Showing showing);
    // None for an id that is not a showing of the programme.
    const Showing* find(const std::string& id) const;
    std::size_t size() const { return showings_.size(); }

    // Seat-map string of the showing as the application reads it.
    std::string seatMap(const Showing& showing, OrderBook& orders) const;
    const HallSeat* seat(const Showing& showing, const std::string& seatId) const;
    bool isTaken(const Showing& showing, const std::string& seatId, OrderBook& orders) const;
    // Marks the seats as held by the order.
    void hold(const std::string& orderId, const std::vector<std::string>& seatIds);

  private:
    std::map<std::string, Showing> showings_;
    std::map<std::string, std::string> heldBy_;  // seat id -> order id
};

// Gives every showing of the state's programme its hall: what was sold, its title and poster
// from the catalogue, its cinema from the venues, its time and price from the programme. The
// layout and seats sold come from the showing's record in seats.json of the data folder, else
// from its "default". Throws std::runtime_error naming the file when it is malformed or names
// a showing the programme does not have; a missing file adds nothing.
void loadSeatSamples(const std::filesystem::path& dataDir, ServerState& state);

}  // namespace devserver
