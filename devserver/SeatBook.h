#pragma once

// The halls of the showings: which seats each has, which are sold, and which are held by an
// order. A seat held by an order is taken while the order is open (unpaid in time, or paid);
// once the order book closes it (cancelled or expired) the seat is free again.
//
//   const Showing* s = state.seats().find("5001");
//   std::string map = state.seats().seatMap(*s, state.orders());   // "id:row:seat:state,..."

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

class OrderBook;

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
    bool priceAsText = false;  // "unitprice" sent as a text of digits
    std::string failure;       // non-empty: "get_seat" refuses with this message
    std::vector<std::vector<HallSeat>> rows;
    std::set<std::string> sold;  // sold before the server started
};

class SeatBook {
  public:
    static constexpr std::size_t kMaxSeatsPerOrder = 4;

    void add(Showing showing);
    // A showing of the samples; other ids get the default hall (the catalogue's showings all
    // have one), made on first use. None for an empty id.
    const Showing* find(const std::string& id);
    void setDefault(Showing showing) { default_ = std::move(showing); }

    // Seat-map string of the showing as the application reads it.
    std::string seatMap(const Showing& showing, OrderBook& orders) const;
    const HallSeat* seat(const Showing& showing, const std::string& seatId) const;
    bool isTaken(const Showing& showing, const std::string& seatId, OrderBook& orders) const;
    // Marks the seats as held by the order.
    void hold(const std::string& orderId, const std::vector<std::string>& seatIds);

  private:
    std::map<std::string, Showing> showings_;
    std::optional<Showing> default_;
    std::map<std::string, std::string> heldBy_;  // seat id -> order id
};

// Reads seats.json of the data folder: hall layouts and the showings' seats and prices. Throws
// std::runtime_error naming the file when it is malformed; a missing file adds nothing.
void loadSeatSamples(const std::filesystem::path& dataDir, SeatBook& book);

}  // namespace devserver
