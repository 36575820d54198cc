/*
 * Serves the ticket methods, each working only on the signed-in user's data from the order book.
 * The code list and detail show only orders whose hasTickets is true. The detail looks orders up
 * under the user's own id. "ticket0" and "ticket1" share one coupon lister, differing only in the
 * type passed. "add_ticket" maps the coupon book's redeem result to a reply.
 */
#include "devserver/methods/TicketMethods.h"

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// Every paid order not sent by express has its tickets.
nlohmann::json codeList(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    nlohmann::json rows = nlohmann::json::array();
    for (const Order* order : state.orders().ordersOf(user.id)) {
        if (order->hasTickets())
            rows.push_back(ticketRow(*order, state));
    }
    return envelope::ok(std::move(rows));
}

nlohmann::json codeDetail(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    // The lookup is scoped to the user, so another user's order id fails exactly as a missing one
    // does.
    const Order* order = state.orders().findOf(call.require("id"), user.id);
    if (!order || !order->hasTickets())
        throw CallFailure(kStatusFailed, "电子票不存在");
    return envelope::ok(ticketDetail(*order, state));
}

// The type is 0 or 1, fixed by the method name registered below.
nlohmann::json coupons(const Call& call, ServerState& state, int type) {
    const User& user = requireUser(call, state);
    nlohmann::json rows = nlohmann::json::array();
    for (const Coupon* coupon : state.orders().coupons().usableOf(user.id, type))
        rows.push_back(couponListRecord(*coupon));
    return envelope::ok(std::move(rows));
}

nlohmann::json addTicket(const Call& call, ServerState& state) {
    const User& user = requireUser(call, state);
    // Any redeem result besides Added fails the call. Taken has its own message; Unknown and
    // anything unlisted share the default one.
    switch (state.orders().coupons().redeem(user.id, call.require("id"))) {
        case CouponBook::Redeem::Added:
            return envelope::ok("", "兑换成功");
        case CouponBook::Redeem::Taken:
            throw CallFailure(kStatusFailed, "该兑换码已被使用");
        case CouponBook::Redeem::Unknown:
        default:
            throw CallFailure(kStatusFailed, "兑换码无效");
    }
}

}  // namespace

void addTicketMethods(MethodTable& table) {
    table.add("code_list", codeList);
    table.add("code_detail", codeDetail);
    table.add("ticket0", [](const Call& c, ServerState& s) { return coupons(c, s, 0); });
    table.add("ticket1", [](const Call& c, ServerState& s) { return coupons(c, s, 1); });
    table.add("add_ticket", addTicket);
}

}  // namespace devserver
