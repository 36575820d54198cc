/*
 * Serves the two performance methods of the development server. "play_ticket" lists a
 * performance's future times and all its prices. "prepay_play" checks the user, time, price and
 * count, takes the seats from the price's stock, and places a play order. Both calls close expired
 * orders through the shared order book before reading anything. The order's display texts are
 * built here from the performance and price records.
 */
#include "devserver/methods/PlayMethods.h"

#include <fmt/format.h>

#include <string>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// Looks the performance up by the call's "id". A missing one fails the call. A performance
// carrying failure text fails every call that names it, with that text as the message.
Performance& requirePerformance(const Call& call, ServerState& state) {
    Performance* play = state.plays().find(call.require("id"));
    if (!play)
        throw CallFailure(kStatusFailed, "演出不存在");
    if (!play->failure.empty())
        throw CallFailure(kStatusFailed, play->failure);
    return *play;
}

// The same amount as a JSON number or as its decimal string, so 18000 becomes either 18000 or
// "18000", following the performance's pricesAsText flag.
nlohmann::json numberOrText(std::int64_t value, bool asText) {
    return asText ? nlohmann::json(std::to_string(value)) : nlohmann::json(value);
}

// "202612201930" as "2026-12-20 19:30".
std::string playTimeText(const std::string& digits) {
    // Shorter text is returned unchanged; any digits past the twelfth are dropped.
    if (digits.size() < 12)
        return digits;
    return fmt::format("{}-{}-{} {}:{}", digits.substr(0, 4), digits.substr(4, 2),
                       digits.substr(6, 2), digits.substr(8, 2), digits.substr(10, 2));
}

// A count of 1 to 4 written in digits only.
int requireCount(const Call& call) {
    const std::string& text = call.require("count");
    // Allowing at most two plain digits keeps stoi away from signs, spaces and overflow. "05" is
    // read as 5, while "0" passes here and is refused by the range check.
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        throw CallFailure(kStatusFailed, "购票数量有误");
    const int count = std::stoi(text);
    if (count < 1 || count > PlayBook::kMaxCount)
        throw CallFailure(kStatusFailed, "购票数量有误");
    return count;
}

nlohmann::json playTicket(const Call& call, ServerState& state) {
    // Expired orders are closed first, so the plan is read after that pass.
    state.orders().closeExpired();
    const Performance& play = requirePerformance(call, state);
    const std::int64_t now = state.orders().now();
    nlohmann::json times = nlohmann::json::array();
    // Only times whose start is still ahead are listed. Prices are listed whatever their stock,
    // even at zero.
    for (const auto& t : play.times) {
        // A time that has begun is no longer sold.
        if (now < t.startsAt)
            times.push_back({{"id", t.id}, {"time", t.time}});
    }
    nlohmann::json prices = nlohmann::json::array();
    for (const auto& p : play.prices) {
        prices.push_back({{"id", p.id},
                          {"price", numberOrText(p.cents, play.pricesAsText)},
                          {"stores", numberOrText(p.stores, play.pricesAsText)}});
    }
    return envelope::ok({{"times", std::move(times)}, {"prices", std::move(prices)}});
}

nlohmann::json prepayPlay(const Call& call, ServerState& state) {
    // The sign-in is checked before anything else, so a caller who is not signed in fails before
    // any performance lookup.
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    Performance& play = requirePerformance(call, state);
    const PlayTime* time = play.time(call.require("time"));
    if (!time)
        throw CallFailure(kStatusFailed, "请选择演出时间");
    if (state.orders().now() >= time->startsAt)
        throw CallFailure(kStatusFailed, "该场次已停止售票");
    PlayPrice* price = play.price(call.require("price"));
    if (!price)
        throw CallFailure(kStatusFailed, "请选择演出票价");
    const int count = requireCount(call);
    // Because the count never exceeds the stock, the subtraction below cannot make stores
    // negative.
    if (count > price->stores)
        throw CallFailure(kStatusFailed, "该票价当前余票不足");

    Order order;
    order.userId = user.id;
    order.type = Order::kPlay;
    order.title = play.title;
    order.img = play.img;
    order.showTime = playTimeText(time->time);
    // Whole yuan only: 18050 cents gives "180元票", with the remainder cut off.
    order.area = fmt::format("{}元票", price->cents / 100);
    order.info = fmt::format("{} {} × {}", order.showTime, order.area, count);
    order.place = play.place;
    order.venueAddr = play.placeAddr;
    order.venueTel = play.placeTel;
    order.ticketPlaces = play.ticketPlaces;
    order.username = user.nickname;
    order.count = count;
    order.unitPriceCents = price->cents;
    // Joins the performance and price ids as "playId|priceId", so an order names the exact price
    // it was taken from.
    order.showingKey = play.id + "|" + price->id;
    // The stock is taken before the order is added, and both happen only after every check has
    // passed.
    price->stores -= count;
    Order& placed = state.orders().add(std::move(order));
    return envelope::ok(orderInfoRecord(placed, state));
}

}  // namespace

void addPlayMethods(MethodTable& table) {
    table.add("play_ticket", playTicket);
    table.add("prepay_play", prepayPlay);
}

}  // namespace devserver
