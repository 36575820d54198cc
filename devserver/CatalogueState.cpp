/*
 * Reads a catalogue JSON document into a menu, a page size, item records keyed by integer id,
 * category id lists and named HTML fragments, and throws std::runtime_error at the first malformed
 * part. A load that throws keeps the parts it already read. Lookups return pointers into the maps,
 * or null for unknown keys. Each user's favourites list only grows and keeps insertion order.
 */
#include "devserver/CatalogueState.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace devserver {

namespace {

// Returns the key's value only when it has exactly the asked JSON type, so an "items" given as an
// object throws.
const nlohmann::json& member(const nlohmann::json& doc, const char* key,
                             nlohmann::json::value_t type) {
    auto it = doc.find(key);
    if (it == doc.end() || it->type() != type)
        throw std::runtime_error(fmt::format("\"{}\" missing or of the wrong type", key));
    return *it;
}

int itemIdOf(const nlohmann::json& value) {
    if (!value.is_number_integer())
        throw std::runtime_error("item ids must be integers");
    return value.get<int>();
}

}  // namespace

void CatalogueState::load(const nlohmann::json& doc) {
    if (!doc.is_object())
        throw std::runtime_error("the catalogue must be an object");
    menu_ = member(doc, "menu", nlohmann::json::value_t::array);
    // An absent "pageSize" gives 10.
    pageSize_ = doc.value("pageSize", 10);
    if (pageSize_ < 1)
        throw std::runtime_error("\"pageSize\" must be at least 1");

    // Items are read before categories so that each category entry can be checked against them.
    for (const auto& item : member(doc, "items", nlohmann::json::value_t::array)) {
        if (!item.is_object() || !item.contains("detail"))
            throw std::runtime_error("an item must be an object with a \"detail\"");
        // A missing "id" becomes null, which itemIdOf refuses. A repeated id replaces the earlier
        // item.
        items_[itemIdOf(item.value("id", nlohmann::json()))] = item;
    }
    for (const auto& [id, list] :
         member(doc, "categories", nlohmann::json::value_t::object).items()) {
        // operator[] creates the list. A second load appends to a category's existing list.
        auto& ids = categories_[id];
        for (const auto& itemId : list) {
            ids.push_back(itemIdOf(itemId));
            if (!items_.count(ids.back()))
                throw std::runtime_error(
                    fmt::format("category {}: unknown item {}", id, ids.back()));
        }
    }
    for (const auto& [name, html] :
         member(doc, "fragments", nlohmann::json::value_t::object).items())
        fragments_[name] = html.get<std::string>();
}

const std::vector<int>* CatalogueState::category(const std::string& id) const {
    auto it = categories_.find(id);
    // The pointer stays valid while the map keeps the entry, because std::map insertions never
    // move elements.
    return it == categories_.end() ? nullptr : &it->second;
}

const nlohmann::json* CatalogueState::item(const std::string& id) const {
    // Only plain decimal ids name items: "101" does, "101abc" and " 101" do not.
    if (id.empty() || id.size() > 9 ||
        !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    // At most nine digits keep the value below 2^31, so stoi cannot overflow. Leading zeros are
    // accepted: "007" names item 7.
    return item(std::stoi(id));
}

const nlohmann::json* CatalogueState::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

void CatalogueState::setFromPrice(int id, std::int64_t cents) {
    auto it = items_.find(id);
    if (it == items_.end())
        return;
    it->second["price"] = cents;
    // Whole yuan drop the fraction: 3000 cents gives "30", and 3050 gives 30.5, printed "30.5".
    const std::string yuan = cents % 100 == 0 ? std::to_string(cents / 100)
                                              : fmt::format("{}", static_cast<double>(cents) / 100);
    it->second["detail"]["price"] = yuan + "起";
}

std::string CatalogueState::fragment(const std::string& name) const {
    auto it = fragments_.find(name);
    // Returns a copy, so the caller's string outlives later loads.
    return it == fragments_.end() ? std::string() : it->second;
}

bool CatalogueState::isFavourite(int userId, int itemId) const {
    const auto& list = favourites(userId);
    return std::find(list.begin(), list.end(), itemId) != list.end();
}

bool CatalogueState::addFavourite(int userId, int itemId) {
    if (isFavourite(userId, itemId))
        return false;
    favourites_[userId].push_back(itemId);
    return true;
}

const std::vector<int>& CatalogueState::favourites(int userId) const {
    // The static empty list lets an unknown user get a reference without an entry being created.
    static const std::vector<int> none;
    auto it = favourites_.find(userId);
    return it == favourites_.end() ? none : it->second;
}

}  // namespace devserver
