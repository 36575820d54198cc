/*
 * Keeps each showing's hall and answers which seats are free. loadSeatSamples walks the programme,
 * lets hallOf fill a Showing from the schedule, catalogue, venues and seats.json, and adds the
 * result here. buildSeatHall turns layout strings into rows of seats and gaps. A seat counts as
 * taken when it was sold at load, or when the order holding it is found and not closed, so closing
 * an order frees its seats without touching this book.
 */
#include "devserver/SeatBook.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "devserver/OrderBook.h"
#include "devserver/SampleFile.h"
#include "devserver/ServerState.h"

namespace devserver {

// The id is copied first because showing is moved into the map. A second showing with the same id
// replaces the first.
void SeatBook::add(Showing showing) {
    std::string id = showing.id;
    showings_[id] = std::move(showing);
}

const Showing* SeatBook::find(const std::string& id) const {
    auto it = showings_.find(id);
    return it == showings_.end() ? nullptr : &it->second;
}

// This is a linear scan over every row. Gaps have empty ids and are never matched, even by an
// empty seatId.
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
    // heldBy_ keeps only the last order to hold a seat. An order that the order book no longer
    // finds leaves the seat free.
    auto held = heldBy_.find(seatId);
    if (held == heldBy_.end())
        return false;
    // Held while the order lives: unpaid within its time, or paid.
    const Order* order = orders.find(held->second);
    return order && order->status != Order::kClosed;
}

// Rows are joined by ";" and cells by ","; a gap is "_" and a seat is "id:row:number:taken". A row
// laid out as "S_S" in showing 5001 gives "5001-1-1:1:1:0,_,5001-1-2:1:2:0" when both seats are
// free.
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
    // Nothing is checked here, and a seat that is already held is reassigned to the new order.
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
    // Each layout entry must be a JSON string, or get throws a JSON error that readSampleFile
    // reports with the file name. A line without "S" still produces a row of gaps but does not
    // advance the row number. For example, the layout "SS", "__", "S" gives rows 1 and 2, with ids
    // ending -1-1, -1-2 and -2-1.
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

// "20261220" as "2026-12-20".
std::string showingDashedDate(const std::string& compact) {
    // Any text that is not exactly eight characters long is returned as given.
    if (compact.size() != 8)
        return compact;
    return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2);
}

// The hall of a showing of the programme, laid out and sold as its seat record says.
Showing hallOf(const ScheduledShowing& planned, const nlohmann::json& r,
               const nlohmann::json& halls, const ServerState& state) {
    Showing s;
    s.id = planned.id;
    // A movie or venue unknown to the catalogue or the venues leaves the title, poster or cinema
    // fields empty instead of failing.
    if (const nlohmann::json* movie = MovieSchedule::movie(state.catalogue(), planned.movie)) {
        s.movie = movie->value("name", "");
        s.img = movie->value("img", "");
    }
    if (const Venue* venue = state.venues().find(planned.venue)) {
        s.cinema = venue->name;
        s.cinemaAddr = venue->address;
        s.cinemaTel = venue->tel;
    }
    s.date = showingDashedDate(planned.date);
    s.time = planned.starttime;
    s.hall = planned.site;
    s.kind = planned.type;
    s.unitPriceCents = planned.priceCents();
    s.startsAt = planned.startsAt;
    s.priceAsText = r.value("priceAsText", false);
    s.failure = r.value("failure", "");
    // halls.at throws for a layout name not found in "halls", and r.at throws for a record without
    // "layout". Both are JSON errors that readSampleFile rewraps.
    s.rows = buildSeatHall(s.id, halls.at(r.at("layout").get<std::string>()));
    // Sold and kept seats are written relative to the showing as "row-seat", so "3-5" in showing
    // 5001 becomes "5001-3-5".
    auto seatId = [&s](const std::string& rowSeat) { return s.id + "-" + rowSeat; };
    for (const auto& rowSeat : r.value("sold", std::vector<std::string>{}))
        s.sold.insert(seatId(rowSeat));
    // Sold out: no seat is left.
    if (r.contains("allSoldBut") || planned.soldOut) {
        std::set<std::string> keep;
        // When the programme marks the showing sold out, keep stays empty and every seat is sold,
        // whatever "allSoldBut" lists.
        if (!planned.soldOut) {
            for (const auto& rowSeat : r["allSoldBut"].get<std::vector<std::string>>())
                keep.insert(seatId(rowSeat));
        }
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

void loadSeatSamples(const std::filesystem::path& dataDir, ServerState& state) {
    const auto file = dataDir / "seats.json";
    readSampleFile(file, [&state, &file](const nlohmann::json& doc) {
        const auto& halls = doc.at("halls");
        std::map<std::string, nlohmann::json> records;
        // A later record with the same id replaces an earlier one.
        for (const auto& record : doc.value("showings", nlohmann::json::array()))
            records[record.at("id").get<std::string>()] = record;
        const nlohmann::json fallback = doc.value("default", nlohmann::json());
        for (const auto& planned : state.schedule().all()) {
            auto own = records.find(planned.id);
            // A showing with neither its own record nor a "default" gets no hall.
            if (own == records.end() && fallback.is_null())
                continue;
            state.seats().add(
                hallOf(planned, own == records.end() ? fallback : own->second, halls, state));
            // Matched records are erased so that anything left afterwards names a showing absent
            // from the programme. The first leftover in id order is reported.
            if (own != records.end())
                records.erase(own);
        }
        if (!records.empty())
            throw std::runtime_error(fmt::format("{}: showing {} is not in the programme",
                                                 file.string(), records.begin()->first));
    });
}

}  // namespace devserver
