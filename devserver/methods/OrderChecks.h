#pragma once

// What the order methods check before they act; each throws CallFailure with the user's
// message.

namespace devserver {

class Call;
class ServerState;
struct Order;
struct User;

// The user's order named by "id".
Order& requireOrder(const Call& call, ServerState& state, const User& user);
// The same, of the kind, and still to be paid.
Order& requirePayableOrder(const Call& call, ServerState& state, const User& user, int type);
// An order to be picked up needs a place to pick it up from.
void requirePickupPlaces(const Order& order);

}  // namespace devserver
