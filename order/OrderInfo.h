#pragma once

// Reading the order information record: one order as the server reports it, stored whole in
// ComObj::curOrderInfo. Its four amounts arrive as decimal yuan (numbers or numeric texts).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace orderinfo {

// 0: a movie order (the record has a "seat" entry, whatever its value); 1: a performance order.
int orderType(const nlohmann::json& record);

// Yuan as a number or numeric text; anything else, an absent value included, is 0.
double yuanValue(const nlohmann::json& value);
// Whole cents, rounded to the nearest cent (0.1 + 0.2 yuan is 30 cents, not 29); 0, as a missing
// amount reads, beyond kMaxCents either way.
std::int64_t centsFromYuan(double yuan);
// The amount under key as priceText shows it.
std::string amountText(const nlohmann::json& record, const char* key);

// Payment times the screens accept, in seconds either way (about thirty years).
inline constexpr std::int64_t kMaxTimeout = 1'000'000'000;
// "timeout": the seconds left to pay; 0, as a missing one reads, when absent or beyond
// kMaxTimeout.
std::int64_t timeoutSeconds(const nlohmann::json& record);

// The record's "ticket" entries; an empty array when it has none.
nlohmann::json tickets(const nlohmann::json& record);

}  // namespace orderinfo
