#pragma once

// Reading server values as the answer gave them: the server sends numbers and numeric texts
// alike for the same key, so screens read them through these instead of by JSON type.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// A number (fractions cut off), or a text's leading integer after blanks and an optional sign;
// true is 1; anything else, an absent value included, is 0. Out-of-range texts stop at the
// nearest limit.
std::int64_t intValue(const nlohmann::json& value);

// A text unchanged, a number as its plain decimal text (3, 12.5), true/false as 1/0; anything
// else, an absent value included, is the empty text.
std::string textValue(const nlohmann::json& value);
