/*
 * Turns the orders and coupons of orders.json into Order and Coupon values and stores them in the
 * server's order book. Times in the samples are offsets from the book's clock, which is read once
 * per load. Sample dates are moved to the server's days through SampleDays. Orders are added
 * before coupons, and the book fills in what a sample leaves empty, such as its code.
 */
#include "devserver/OrderSamples.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

#include "devserver/SampleDays.h"
#include "devserver/SampleFile.h"
#include "devserver/ServerState.h"

namespace devserver {

namespace {

Order readOrder(const nlohmann::json& r, std::int64_t now, const SampleDays& days) {
    Order o;
    // id and user are required and at() throws when either is absent; every other field falls back
    // to a default.
    o.id = r.at("id").get<std::string>();
    o.userId = r.at("user").get<int>();
    o.type = r.value("type", Order::kMovie);
    o.code = r.value("code", "");
    o.title = r.value("title", "");
    o.img = r.value("img", "");
    o.info = days.monthDay(r.value("info", ""));
    o.cinemaname = r.value("cinemaname", "");
    o.place = r.value("place", "");
    o.venueAddr = r.value("venueAddr", "");
    o.venueTel = r.value("venueTel", "");
    o.showTime = days.written(r.value("showTime", ""));
    o.area = r.value("area", "");
    o.seats = r.value("seats", std::vector<std::string>{});
    o.ticketPlaces = r.value("ticketPlaces", std::vector<std::string>{});
    o.username = r.value("username", "");
    o.count = r.value("count", 1);
    o.unitPriceCents = r.value("unitPrice", std::int64_t{0});
    o.shipPriceCents = r.value("shipPrice", std::int64_t{0});
    o.sendmode = r.value("sendmode", -1);
    o.ticketCode = r.value("ticketCode", "");
    // A sample counts as created ten minutes before it was paid: paidAgo 3600 gives now - 4200,
    // and an unpaid sample gets now - 600.
    o.created = now - r.value("paidAgo", std::int64_t{0}) - 600;
    // With payWithin absent the deadline is now itself, so that unpaid sample is already past
    // paying. Being nonzero, it is kept by the book's add.
    o.deadline = now + r.value("payWithin", std::int64_t{0});
    // A paytype marks a paid sample. Its status follows the same rule as markPaid, with sendmode 0
    // as express.
    if (r.contains("paytype")) {
        o.paytype = r["paytype"].get<std::string>();
        const auto paid = static_cast<std::time_t>(now - r.value("paidAgo", std::int64_t{0}));
        o.paytime = fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(paid));
        o.status =
            o.type == Order::kPlay && o.sendmode == 0 ? Order::kAwaitingDispatch : Order::kFinished;
    }
    // An explicit status in the sample overrides the one derived above.
    o.status = r.value("status", o.status);
    return o;
}

// "2026.12.01-2027.03.31": both days moved.
std::string movedCouponTerm(const std::string& term, const SampleDays& days) {
    auto dash = term.find('-');
    // Without a dash the whole term is moved as a single day.
    if (dash == std::string::npos)
        return days.written(term);
    return days.written(term.substr(0, dash)) + "-" + days.written(term.substr(dash + 1));
}

Coupon readCoupon(const nlohmann::json& r, const SampleDays& days) {
    Coupon c;
    c.id = r.at("id").get<std::string>();
    c.type = r.value("type", Coupon::kDiscount);
    c.title = r.value("title", "");
    c.term = movedCouponTerm(r.value("term", ""), days);
    c.expire = days.written(r.value("expire", ""));
    c.desc = r.value("desc", std::vector<std::string>{});
    c.priceYuan = r.value("price", 0.0);
    c.minSpendYuan = r.value("minSpend", 0.0);
    c.code = r.value("code", "");
    c.userId = r.value("user", 0);
    c.orderType = r.value("orderType", -1);
    return c;
}

}  // namespace

void loadOrderSamples(const std::filesystem::path& dataDir, ServerState& state,
                      const SampleDays& days) {
    auto& book = state.orders();
    readSampleFile(dataDir / "orders.json", [&book, &days](const nlohmann::json& doc) {
        // One reading of the clock makes every sample in the file count from the same instant.
        const std::int64_t now = book.now();
        for (const auto& record : doc.value("orders", nlohmann::json::array())) {
            Order order = readOrder(record, now, days);
            // A sample whose time ran out is closed at the first look, as any order is.
            book.add(std::move(order));
        }
        for (const auto& record : doc.value("coupons", nlohmann::json::array()))
            book.coupons().add(readCoupon(record, days));
    });
}

}  // namespace devserver
