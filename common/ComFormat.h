#pragma once

// Texts the screens show: sex, prices in cents, compact server dates.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// 1 gives "男", 2 gives "女", anything else (none included) "未知"; numbers and numeric
// texts alike.
std::string sexText(const nlohmann::json& sex);

// "￥" and the amount in yuan: no decimals for whole yuan, one for whole ten cents, else two
// (1200 "￥12", 1250 "￥12.5", 1234 "￥12.34", -150 "￥-1.5").
std::string priceText(std::int64_t cents);

// Reads a compact digit string (yyyyMMddHHmmss or a leading part of it) in the current
// calendar and time zone, and formats it in "zh_CN" with the given pattern. A piece the text
// is too short for keeps the calendar's default; a piece without digits reads as 0.
std::string formatDateStr(const std::string& text, const std::string& format);
