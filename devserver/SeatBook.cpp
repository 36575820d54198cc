#include "devserver/SeatBook.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "devserver/OrderBook.h"
#include "devserver/SampleFile.h"

namespace devserver {

void SeatBook::add(Showing showing) {
    std::string id = showing.id;
    showings_[id] = std::move(showing);
}

const Showing* SeatBook::find(const std::string& id) {
    if (id.empty())
        return nullptr;
    if (auto it = showings_.find(id); it != showings_.end())
        return &it->second;
    if (!default_)
        return nullptr;
    // The default hall under this id: seat ids carry the showing's id.
    Showing made = *default_;
    made.id = id;
    std::set<std::string> sold;
    for (auto& row : made.rows) {
        for (auto& seat : row) {
            if (seat.id.empty())
                continue;
            std::string fresh = fmt::format("{}-{}-{}", id, seat.row, seat.number);
            if (made.sold.count(seat.id))
                sold.insert(fresh);
            seat.id = std::move(fresh);
        }
    }
    made.sold = std::move(sold);
    return &(showings_[id] = std::move(made));
}

const HallSeat* SeatBook::seat(const Showing& showing, const std::string& seatId) const {
    for (const auto& row : showing.rows) {
        for (const auto& s : row) {
            if (!s.id.empty() && s.id == seatId)
                return &s;
        }
    }
    return nullptr;
}

bool SeatBook::isTaken(const Showing& showing, const std::string& seatId, OrderBook& orders) const {
    if (showing.sold.count(seatId))
        return true;
    auto held = heldBy_.find(seatId);
    if (held == heldBy_.end())
        return false;
    // Held while the order lives: unpaid within its time, or paid.
    const Order* order = orders.find(held->second);
    return order && order->status != Order::kClosed;
}

std::string SeatBook::seatMap(const Showing& showing, OrderBook& orders) const {
    std::string map;
    for (std::size_t r = 0; r < showing.rows.size(); ++r) {
        if (r > 0)
            map += ';';
        const auto& row = showing.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                map += ',';
            const HallSeat& s = row[c];
            if (s.id.empty()) {
                map += '_';
                continue;
            }
            map += fmt::format("{}:{}:{}:{}", s.id, s.row, s.number,
                               isTaken(showing, s.id, orders) ? 1 : 0);
        }
    }
    return map;
}

void SeatBook::hold(const std::string& orderId, const std::vector<std::string>& seatIds) {
    for (const auto& id : seatIds)
        heldBy_[id] = orderId;
}

namespace {

// "S" a seat, anything else a gap. Rows without a seat get no number; seats are numbered from
// the left. Seat ids are "<showing>-<row>-<seat>".
std::vector<std::vector<HallSeat>> buildSeatHall(const std::string& showingId,
                                                 const nlohmann::json& layout) {
    std::vector<std::vector<HallSeat>> rows;
    int rowNumber = 0;
    for (const auto& line : layout) {
        const std::string text = line.get<std::string>();
        const bool hasSeat = text.find('S') != std::string::npos;
        if (hasSeat)
            ++rowNumber;
        std::vector<HallSeat> row;
        int number = 0;
        for (char ch : text) {
            HallSeat seat;
            if (ch == 'S') {
                seat.row = rowNumber;
                seat.number = ++number;
                seat.id = fmt::format("{}-{}-{}", showingId, rowNumber, number);
            }
            row.push_back(std::move(seat));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Showing readSeatShowing(const nlohmann::json& r, const nlohmann::json& halls) {
    Showing s;
    s.id = r.value("id", "default");
    s.movie = r.value("movie", "");
    s.img = r.value("img", "");
    s.cinema = r.value("cinema", "");
    s.cinemaAddr = r.value("cinemaAddr", "");
    s.cinemaTel = r.value("cinemaTel", "");
    s.date = r.value("date", "");
    s.time = r.value("time", "");
    s.hall = r.value("hall", "");
    s.kind = r.value("kind", "");
    s.unitPriceCents = r.value("price", std::int64_t{0});
    s.priceAsText = r.value("priceAsText", false);
    s.failure = r.value("failure", "");
    s.rows = buildSeatHall(s.id, halls.at(r.at("layout").get<std::string>()));
    auto seatId = [&s](const std::string& rowSeat) { return s.id + "-" + rowSeat; };
    for (const auto& rowSeat : r.value("sold", std::vector<std::string>{}))
        s.sold.insert(seatId(rowSeat));
    if (r.contains("allSoldBut")) {
        std::set<std::string> keep;
        for (const auto& rowSeat : r["allSoldBut"].get<std::vector<std::string>>())
            keep.insert(seatId(rowSeat));
        for (const auto& row : s.rows) {
            for (const auto& seat : row) {
                if (!seat.id.empty() && !keep.count(seat.id))
                    s.sold.insert(seat.id);
            }
        }
    }
    return s;
}

}  // namespace

void loadSeatSamples(const std::filesystem::path& dataDir, SeatBook& book) {
    readSampleFile(dataDir / "seats.json", [&book](const nlohmann::json& doc) {
        const auto& halls = doc.at("halls");
        for (const auto& record : doc.value("showings", nlohmann::json::array()))
            book.add(readSeatShowing(record, halls));
        if (doc.contains("default"))
            book.setDefault(readSeatShowing(doc["default"], halls));
    });
}

}  // namespace devserver
