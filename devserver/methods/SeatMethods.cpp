/*
 * Serves the movie seat methods. "get_seat" returns a showing's price and its seat map, with seats
 * marked against the live orders. "prepay_movie" turns a comma-separated list of seat ids into one
 * order. It refuses unknown, repeated or taken seats and more than the per-order maximum. It then
 * holds the seats under the new order's id. Both refuse showings that are missing, carry failure
 * text or have already started.
 */
#include "devserver/methods/SeatMethods.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

constexpr const char* kSalesEnded = "该场次已停止售票";

// Fails on a missing showing, on one with failure text (used as the message) and on one whose
// start time has come.
const Showing& requireSeatShowing(const Call& call, ServerState& state) {
    const Showing* showing = state.seats().find(call.require("id"));
    if (!showing)
        throw CallFailure(kStatusFailed, "场次不存在");
    if (!showing->failure.empty())
        throw CallFailure(kStatusFailed, showing->failure);
    if (state.orders().now() >= showing->startsAt)
        throw CallFailure(kStatusFailed, kSalesEnded);
    return *showing;
}

// Empty pieces are kept so the caller can refuse them: "a,b" gives [a, b], "" gives [""], and "a,"
// gives [a, ""].
std::vector<std::string> splitSeatIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(',', start);
        ids.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return ids;
        start = end + 1;
    }
}

nlohmann::json getSeat(const Call& call, ServerState& state) {
    // The seat map takes the order book, so seats held by orders still open show as taken once the
    // expired ones are closed.
    const Showing& showing = requireSeatShowing(call, state);
    state.orders().closeExpired();
    nlohmann::json price = showing.unitPriceCents;
    if (showing.priceAsText)
        price = std::to_string(showing.unitPriceCents);
    return envelope::ok(
        {{"unitprice", price}, {"map", state.seats().seatMap(showing, state.orders())}});
}

nlohmann::json prepayMovie(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    const Showing& showing = requireSeatShowing(call, state);
    auto& seats = state.seats();
    auto& book = state.orders();
    book.closeExpired();

    // The count limit is checked before any seat lookup.
    const std::vector<std::string> ids = splitSeatIds(call.require("seat"));
    if (ids.size() > SeatBook::kMaxSeatsPerOrder)
        throw CallFailure(kStatusFailed, "每单最多选择4个座位");
    std::set<std::string> seen;
    std::vector<std::string> labels;
    for (const auto& id : ids) {
        // An empty id, such as one from a trailing comma, is treated as an unknown seat.
        const HallSeat* seat = id.empty() ? nullptr : seats.seat(showing, id);
        if (!seat)
            throw CallFailure(kStatusFailed, "请选择座位");
        if (!seen.insert(id).second)
            throw CallFailure(kStatusFailed, "同一座位不能重复选择");
        // Checked after closeExpired, so a seat whose order has just expired is free again.
        if (seats.isTaken(showing, id, book))
            throw CallFailure(kStatusFailed,
                              fmt::format("{}排{}号已被预订，请重新选座", seat->row, seat->number));
        // Labels keep the order the seats were sent in.
        labels.push_back(fmt::format("{}排{}座", seat->row, seat->number));
    }

    Order order;
    order.userId = user.id;
    order.type = Order::kMovie;
    order.title = showing.movie;
    order.img = showing.img;
    order.info = fmt::format("{} {} {} {}", showing.date, showing.time, showing.hall, showing.kind);
    order.cinemaname = showing.cinema;
    order.place = showing.cinema;
    order.venueAddr = showing.cinemaAddr;
    order.venueTel = showing.cinemaTel;
    order.showTime = showing.date + " " + showing.time;
    order.area = showing.hall;
    order.seats = std::move(labels);
    order.count = static_cast<int>(ids.size());
    order.unitPriceCents = showing.unitPriceCents;
    order.showingKey = showing.id;
    order.username = user.nickname;
    // The order is added first because the seat hold is recorded under the id the book assigns it.
    Order& placed = book.add(std::move(order));
    seats.hold(placed.id, ids);
    return envelope::ok(orderInfoRecord(placed, state));
}

}  // namespace

void addSeatMethods(MethodTable& table) {
    table.add("get_seat", getSeat);
    table.add("prepay_movie", prepayMovie);
}

}  // namespace devserver
