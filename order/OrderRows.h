#pragma once

// What the two order lists share: reading an "order_list" answer and opening a row's order.

#include <functional>

#include <nlohmann/json.hpp>

namespace orderrows {

// The answer's "data" when it is an array; none otherwise.
nlohmann::json listOf(const nlohmann::json& answer);

// Sends "order_info" for the row (its "type" only when it has one) and, on success, stores the
// answer's "data" as the current order and runs `then`.
void reqOrderInfo(const nlohmann::json& row, std::function<void()> then);

}  // namespace orderrows
