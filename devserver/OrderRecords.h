#pragma once

// The order records in the shapes the application reads: the order information ("order_info",
// amounts in decimal yuan), the order row ("order_list", amounts in cents), the electronic
// ticket row and detail ("code_list", "code_detail") and the coupon records.

#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Coupon.h"
#include "devserver/Order.h"

namespace devserver {

class ServerState;

// Yuan as the order information sends them: 12, 12.5, 9.99.
double yuan(std::int64_t cents);

nlohmann::json orderInfoRecord(const Order& order, const ServerState& state);
nlohmann::json orderRow(const Order& order, const ServerState& state);
nlohmann::json ticketRow(const Order& order, const ServerState& state);
nlohmann::json ticketDetail(const Order& order, const ServerState& state);
// An entry of an order's "ticket": what the checkout offers.
nlohmann::json couponEntry(const Coupon& coupon);
// A record of "ticket0" / "ticket1".
nlohmann::json couponListRecord(const Coupon& coupon);

}  // namespace devserver
