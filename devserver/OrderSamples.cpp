#include "devserver/OrderSamples.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "devserver/ServerState.h"

namespace devserver {

namespace {

nlohmann::json readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::runtime_error(fmt::format("{}: not a JSON object", file.string()));
    return doc;
}

Order readOrder(const nlohmann::json& r, std::int64_t now) {
    Order o;
    o.id = r.at("id").get<std::string>();
    o.userId = r.at("user").get<int>();
    o.type = r.value("type", Order::kMovie);
    o.code = r.value("code", "");
    o.title = r.value("title", "");
    o.img = r.value("img", "");
    o.info = r.value("info", "");
    o.cinemaname = r.value("cinemaname", "");
    o.place = r.value("place", "");
    o.venueAddr = r.value("venueAddr", "");
    o.venueTel = r.value("venueTel", "");
    o.showTime = r.value("showTime", "");
    o.area = r.value("area", "");
    o.seats = r.value("seats", std::vector<std::string>{});
    o.ticketPlaces = r.value("ticketPlaces", std::vector<std::string>{});
    o.username = r.value("username", "");
    o.count = r.value("count", 1);
    o.unitPriceCents = r.value("unitPrice", std::int64_t{0});
    o.shipPriceCents = r.value("shipPrice", std::int64_t{0});
    o.sendmode = r.value("sendmode", -1);
    o.ticketCode = r.value("ticketCode", "");
    o.created = now - r.value("paidAgo", std::int64_t{0}) - 600;
    o.deadline = now + r.value("payWithin", std::int64_t{0});
    if (r.contains("paytype")) {
        o.paytype = r["paytype"].get<std::string>();
        const auto paid = static_cast<std::time_t>(now - r.value("paidAgo", std::int64_t{0}));
        o.paytime = fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(paid));
        o.status =
            o.type == Order::kPlay && o.sendmode == 0 ? Order::kAwaitingDispatch : Order::kFinished;
    }
    o.status = r.value("status", o.status);
    return o;
}

Coupon readCoupon(const nlohmann::json& r) {
    Coupon c;
    c.id = r.at("id").get<std::string>();
    c.type = r.value("type", Coupon::kDiscount);
    c.title = r.value("title", "");
    c.term = r.value("term", "");
    c.expire = r.value("expire", "");
    c.desc = r.value("desc", std::vector<std::string>{});
    c.priceYuan = r.value("price", 0.0);
    c.minSpendYuan = r.value("minSpend", 0.0);
    c.code = r.value("code", "");
    c.userId = r.value("user", 0);
    c.orderType = r.value("orderType", -1);
    return c;
}

}  // namespace

void loadOrderSamples(const std::filesystem::path& dataDir, ServerState& state) {
    const auto file = dataDir / "orders.json";
    if (!std::filesystem::exists(file))
        return;
    auto doc = readFile(file);
    auto& book = state.orders();
    const std::int64_t now = book.now();
    try {
        for (const auto& record : doc.value("orders", nlohmann::json::array())) {
            Order order = readOrder(record, now);
            // A sample whose time ran out is closed at the first look, as any order is.
            book.add(std::move(order));
        }
        for (const auto& record : doc.value("coupons", nlohmann::json::array()))
            book.coupons().add(readCoupon(record));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
    }
}

}  // namespace devserver
