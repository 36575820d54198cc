/*
 * Builds the JSON records the application reads for orders, electronic tickets and coupons from an
 * Order and the shared server state. Image paths are made absolute against the server's web base
 * unless they are empty or already http or https addresses. Amounts go out in different units:
 * decimal yuan in the order information and ticket detail, cents in the order row. The order
 * information also asks the order book for the seconds left to pay and, while the order is
 * payable, the coupons offered to it.
 */
#include "devserver/OrderRecords.h"

#include <fmt/format.h>

#include "devserver/ServerState.h"

namespace devserver {

namespace {

std::string webUrl(const std::string& path, const ServerState& state) {
    if (path.empty() || path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0)
        return path;
    return state.webBaseAddress() + path;
}

}  // namespace

double yuan(std::int64_t cents) {
    // Plain double division without rounding: 1250 cents gives 12.5 and 1200 gives 12.
    return static_cast<double>(cents) / 100.0;
}

nlohmann::json orderInfoRecord(const Order& order, const ServerState& state) {
    const OrderBook& book = state.orders();
    nlohmann::json record{
        {"id", order.id},
        {"paytype", order.paytype},
        {"paytime", order.paytime},
        {"timeout", book.secondsLeft(order)},
        {"img", webUrl(order.img, state)},
        {"title", order.title},
        {"info", order.info},
        {"price", yuan(order.goodsCents())},
        {"saveMoney", yuan(order.saveCents)},
        {"shipprice", yuan(order.shipCents())},
        // The amount to pay comes as text, as the server has always sent it.
        {"payprice", fmt::format("{:.2f}", yuan(order.payCents()))},
        {"username", order.username},
    };
    // Movie orders send seats and cinema; every other type sends the venue and pickup places.
    if (order.type == Order::kMovie) {
        record["seat"] = order.seats;
        record["cinemaname"] = order.cinemaname;
    } else {
        record["place"] = order.place;
        record["ticketPlaces"] = order.ticketPlaces;
    }
    nlohmann::json tickets = nlohmann::json::array();
    // Once the order is paid, closed or expired, the list stays empty but the "ticket" key is
    // still sent.
    if (book.isPayable(order)) {
        for (const Coupon* coupon : book.coupons().offeredTo(order.userId, order.id, order.type))
            tickets.push_back(couponEntry(*coupon));
    }
    record["ticket"] = std::move(tickets);
    return record;
}

nlohmann::json orderRow(const Order& order, const ServerState& state) {
    return {
        {"id", order.id},
        {"type", order.type},
        {"status", order.status},
        {"code", order.code},
        {"title", order.title},
        {"count", order.count},
        {"unit_price", order.unitPriceCents},
        {"total_price", order.payCents()},
        {"img", webUrl(order.img, state)},
    };
}

nlohmann::json ticketRow(const Order& order, const ServerState& state) {
    return {
        {"id", order.id},
        {"type", order.type},
        {"title", order.title},
        {"addr", order.venueAddr},
        {"date", order.showTime},
        {"count", order.count},
        {"img", webUrl(order.img, state)},
    };
}

nlohmann::json ticketDetail(const Order& order, const ServerState& state) {
    nlohmann::json seats = nlohmann::json::array();
    // fmt prints the double in its shortest form, so 4500 cents reads "45元" and 4550 reads
    // "45.5元".
    const std::string price = fmt::format("{}元", yuan(order.unitPriceCents));
    if (order.type == Order::kMovie) {
        for (const auto& seat : order.seats)
            seats.push_back({{"area", order.area}, {"seat", seat}, {"price", price}});
    } else {
        // Performance tickets carry no seats, so one numbered entry is made per ticket: a count of
        // 3 gives 1号票, 2号票 and 3号票.
        for (int i = 1; i <= order.count; ++i)
            seats.push_back(
                {{"area", order.area}, {"seat", fmt::format("{}号票", i)}, {"price", price}});
    }
    nlohmann::json detail{
        {"title", order.title},
        {"place", order.place.empty() ? order.cinemaname : order.place},
        {"addr", order.venueAddr},
        {"date", order.showTime},
        {"img", webUrl(order.img, state)},
        {"tel", order.venueTel},
        {"seat", std::move(seats)},
    };
    // A movie ticket's code comes as a number.
    if (order.type == Order::kMovie && !order.ticketCode.empty())
        detail["isvcode"] = std::stoll(order.ticketCode);
    else
        detail["isvcode"] = order.ticketCode;
    return detail;
}

nlohmann::json couponEntry(const Coupon& coupon) {
    return {{"type", coupon.type},
            {"id", coupon.id},
            {"name", coupon.title},
            {"expire", coupon.expire}};
}

nlohmann::json couponListRecord(const Coupon& coupon) {
    nlohmann::json record{
        {"id", coupon.id}, {"title", coupon.title}, {"term", coupon.term}, {"desc", coupon.desc}};
    // Only discount coupons carry a price.
    if (coupon.type == Coupon::kDiscount)
        record["price"] = coupon.priceYuan;
    return record;
}

}  // namespace devserver
