#pragma once

// Reading server values as the answer gave them: the server sends numbers and numeric texts
// alike for the same key, so screens read them through these instead of by JSON type.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A number (fractions cut off), or a text's leading integer after blanks and an optional sign;
// true is 1; anything else, an absent value included, is 0. Out-of-range texts stop at the
// nearest limit.
std::int64_t intValue(const nlohmann::json& value);

// intValue of a number, text or boolean when it lies within [low, high]; none for anything else
// (an absent value included) and beyond the range, where a number is no amount or time the
// screens can use (1e300, "99999999999999999999", infinity).
std::optional<std::int64_t> intValueWithin(const nlohmann::json& value, std::int64_t low,
                                           std::int64_t high);

// Amounts the screens accept, in cents either way: ten trillion yuan. Four of them summed, or
// one times a ticket count, stay exact in 64-bit integers and in doubles.
inline constexpr std::int64_t kMaxCents = 1'000'000'000'000'000;
// Whole cents from an answer (intValue); 0 when absent or beyond kMaxCents, as a missing
// amount reads.
std::int64_t centsValue(const nlohmann::json& value);

// A text unchanged, a number as its plain decimal text (3, 12.5), true/false as 1/0; anything
// else, an absent value included, is the empty text.
std::string textValue(const nlohmann::json& value);

// The value under key of a server record as text (textValue); empty when the record is no object
// or lacks the key.
std::string recordText(const nlohmann::json& record, const char* key);
