#pragma once

// The catalogue item record (a row of "content", the current catalogue item `curContent`):
// "id", "type", "name", "desc", "showinfo", "price" (cents, a number), "img". Every screen that
// takes an item reads its id and kind through these.

#include <string>

#include <nlohmann/json.hpp>

enum class GoodsType { Movie = 0, Play = 1, Other = -1 };

// The item's "id" as it is sent back to the server (a number as its decimal text).
std::string goodsId(const nlohmann::json& item);
// "type" read as an integer: 0 a movie, 1 a performance, anything else neither.
GoodsType goodsType(const nlohmann::json& item);
// "type" as it is sent back to the server.
std::string goodsTypeText(const nlohmann::json& item);
