/*
 * Shared guards for the order methods. Each returns the user's order from the book by reference or
 * throws a CallFailure carrying the user's message.
 */
#include "devserver/methods/OrderChecks.h"

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/ServerState.h"

namespace devserver {

Order& requireOrder(const Call& call, ServerState& state, const User& user) {
    Order* order = state.orders().findOf(call.require("id"), user.id);
    if (!order)
        throw CallFailure(kStatusFailed, "订单不存在");
    return *order;
}

// The checks run in order: kind, then paid, then payable. A paid order therefore reports as paid,
// not as timed out.
Order& requirePayableOrder(const Call& call, ServerState& state, const User& user, int type) {
    Order& order = requireOrder(call, state, user);
    if (order.type != type)
        throw CallFailure(kStatusFailed, "订单类型不符");
    if (order.isPaid())
        throw CallFailure(kStatusFailed, "订单已支付");
    if (!state.orders().isPayable(order))
        throw CallFailure(kStatusFailed, "订单已超时，请重新下单");
    return order;
}

void requirePickupPlaces(const Order& order) {
    if (order.ticketPlaces.empty())
        throw CallFailure(kStatusFailed, "该演出不支持自取");
}

}  // namespace devserver
