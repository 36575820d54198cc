/*
 * Order handlers that show one order, list a user's orders, cancel a movie order and apply a
 * coupon to an unpaid movie or play order. Each handler calls closeExpired before reading, so no
 * later check or list sees an order that has timed out. Records are built by orderInfoRecord and
 * orderRow.
 */
#include "devserver/methods/OrderMethods.h"

#include <algorithm>
#include <cmath>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/OrderChecks.h"

namespace devserver {

namespace {

nlohmann::json orderInfo(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    return envelope::ok(orderInfoRecord(requireOrder(call, state, user), state));
}

nlohmann::json orderList(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    nlohmann::json rows = nlohmann::json::array();
    for (const Order* order : state.orders().ordersOf(user.id))
        rows.push_back(orderRow(*order, state));
    return envelope::ok(std::move(rows));
}

// The server's protocol sends no key here: the order's id alone cancels it.
nlohmann::json cancelPrepayMovie(const Call& call, ServerState& state) {
    auto& book = state.orders();
    book.closeExpired();
    Order* order = book.find(call.require("id"));
    // The failure is the same whether the order is missing, is not a movie order, or is refused by
    // cancel.
    if (!order || order->type != Order::kMovie || !book.cancel(order->id))
        throw CallFailure(kStatusFailed, "订单无法取消");
    return envelope::ok("", "订单已取消");
}

// An exchange coupon saves one unit's price. Any other type saves its face value, so priceYuan
// 12.5 gives 1250 cents.
std::int64_t couponSaving(const Coupon& coupon, const Order& order) {
    if (coupon.type == Coupon::kExchange)
        return order.unitPriceCents;
    return std::llround(coupon.priceYuan * 100.0);
}

nlohmann::json updatePrepay(const Call& call, ServerState& state, int type) {
    const User& user = requireUser(call, state);
    auto& book = state.orders();
    book.closeExpired();
    Order& order = requirePayableOrder(call, state, user, type);
    const std::string& key = call.require("ticket");
    // An order takes one coupon. The coupon must be unused and held by no other order before its
    // kind and minimum spend are checked.
    if (!order.couponKey.empty())
        throw CallFailure(kStatusFailed, "该订单已使用优惠券");
    const Coupon* coupon = book.coupons().findByKey(user.id, key);
    if (!coupon || !coupon->usedBy.empty())
        throw CallFailure(kStatusFailed, "优惠券不可用");
    if (!coupon->heldBy.empty())
        throw CallFailure(kStatusFailed, "该优惠券已用于其他订单");
    if (!coupon->appliesTo(order.type))
        throw CallFailure(kStatusFailed, "该优惠券不适用于此类订单");
    // The minimum spend compares against the goods total in cents, so a 100-yuan threshold needs
    // goodsCents of at least 10000.
    if (std::llround(coupon->minSpendYuan * 100.0) > order.goodsCents())
        throw CallFailure(kStatusFailed, "订单金额未达到该优惠券的使用条件");
    // The saving is capped at goodsCents, so a 30-yuan coupon on a 20-yuan order saves 2000.
    book.coupons().hold(user.id, key, order.id);
    order.couponKey = key;
    order.saveCents = std::min(couponSaving(*coupon, order), order.goodsCents());
    return envelope::ok("", "优惠券已使用");
}

}  // namespace

void addOrderMethods(MethodTable& table) {
    table.add("order_info", orderInfo);
    table.add("order_list", orderList);
    table.add("cancel_prepay_movie", cancelPrepayMovie);
    table.add("update_prepay_movie", [](const Call& call, ServerState& state) {
        return updatePrepay(call, state, Order::kMovie);
    });
    table.add("update_prepay_play", [](const Call& call, ServerState& state) {
        return updatePrepay(call, state, Order::kPlay);
    });
}

}  // namespace devserver
