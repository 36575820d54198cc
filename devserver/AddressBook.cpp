/*
 * Holds an in-memory area tree and per-user address records. setAreas validates the nested
 * province, city and district JSON and flattens it into an array of province rows plus maps from
 * parent id to child rows, which cities, districts and isKnownArea read. Addresses sit in
 * addresses_ by user id; add stamps each record with a numeric id from nextId_, and update and
 * remove match that id against the text id a call sends.
 */
#include "devserver/AddressBook.h"

#include <stdexcept>

namespace devserver {

namespace {

// The row a level lists, without its children.
nlohmann::json rowOf(const nlohmann::json& area) {
    if (!area.is_object() || !area.contains("id") || !area["id"].is_string() ||
        !area.contains("name") || !area["name"].is_string())
        throw std::runtime_error("an area needs a text \"id\" and a text \"name\"");
    // Only id and name are kept, so the children are not repeated in the level lists.
    return {{"id", area["id"]}, {"name", area["name"]}};
}

const nlohmann::json& childrenOf(const nlohmann::json& area) {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = area.find("children");
    if (it == area.end())
        return none;
    if (!it->is_array())
        throw std::runtime_error("\"children\" must be an array");
    return *it;
}

}  // namespace

void AddressBook::setAreas(const nlohmann::json& provinces) {
    if (!provinces.is_array())
        throw std::runtime_error("areas must be an array");
    nlohmann::json level0 = nlohmann::json::array();
    std::map<std::string, nlohmann::json> level1, level2;
    for (const auto& province : provinces) {
        level0.push_back(rowOf(province));
        // Every province gets an entry, empty when it has no children, so cities() tells a known
        // childless province (empty array) from an unknown id (none); a repeated id replaces the
        // earlier list.
        auto& cities = level1[province["id"].get<std::string>()] = nlohmann::json::array();
        for (const auto& city : childrenOf(province)) {
            cities.push_back(rowOf(city));
            auto& districts = level2[city["id"].get<std::string>()] = nlohmann::json::array();
            for (const auto& district : childrenOf(city))
                districts.push_back(rowOf(district));
        }
    }
    // Assigned only after the whole input is read, so a throw midway leaves the previous areas in
    // place.
    provinces_ = std::move(level0);
    cities_ = std::move(level1);
    districts_ = std::move(level2);
}

nlohmann::json AddressBook::provinces() const {
    return provinces_;
}

std::optional<nlohmann::json> AddressBook::cities(const std::string& provinceId) const {
    auto it = cities_.find(provinceId);
    if (it == cities_.end())
        return std::nullopt;
    return it->second;
}

std::optional<nlohmann::json> AddressBook::districts(const std::string& cityId) const {
    auto it = districts_.find(cityId);
    if (it == districts_.end())
        return std::nullopt;
    return it->second;
}

bool AddressBook::isKnownArea(const std::string& area) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto comma = area.find(',', start);
        // For the last part comma is npos and the count covers the rest of the text; "a,,b" gives
        // three parts with an empty middle.
        parts.push_back(area.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 6)
        return false;
    auto has = [](const nlohmann::json& rows, const std::string& name, const std::string& id) {
        for (const auto& r : rows) {
            if (r["id"] == id && r["name"] == name)
                return true;
        }
        return false;
    };
    auto cityRows = cities(parts[1]);
    auto districtRows = districts(parts[3]);
    // "P,1,C,11,D,111" needs a row {1,P} among the provinces, {11,C} among the cities of 1 and
    // {111,D} among the districts of 11; ids compare as text, so a numeric id never matches.
    return has(provinces_, parts[0], parts[1]) && cityRows && has(*cityRows, parts[2], parts[3]) &&
           districtRows && has(*districtRows, parts[4], parts[5]);
}

nlohmann::json AddressBook::list(int userId) const {
    auto it = addresses_.find(userId);
    if (it == addresses_.end())
        return nlohmann::json::array();
    // An unknown user gets an empty array, not null.
    return nlohmann::json(it->second);
}

std::size_t AddressBook::count(int userId) const {
    auto it = addresses_.find(userId);
    return it == addresses_.end() ? 0 : it->second.size();
}

nlohmann::json AddressBook::add(int userId, nlohmann::json record) {
    // Ids count up from 1001 across all users; any id in the given record is overwritten.
    record["id"] = nextId_++;
    addresses_[userId].push_back(record);
    return record;
}

std::vector<nlohmann::json>* AddressBook::findUser(int userId) {
    auto it = addresses_.find(userId);
    return it == addresses_.end() ? nullptr : &it->second;
}

bool AddressBook::update(int userId, const std::string& id, const nlohmann::json& fields) {
    auto* records = findUser(userId);
    if (!records)
        return false;
    for (auto& r : *records) {
        // Ids are stored as numbers but arrive as text, so the stored id is printed and compared:
        // "1001" matches, "01001" does not.
        if (std::to_string(r["id"].get<long>()) == id) {
            for (auto& [key, value] : fields.items())
                r[key] = value;
            return true;
        }
    }
    return false;
}

bool AddressBook::remove(int userId, const std::string& id) {
    auto* records = findUser(userId);
    if (!records)
        return false;
    // True only when at least one record with that id was erased.
    auto removed = std::erase_if(*records, [&](const nlohmann::json& r) {
        return std::to_string(r["id"].get<long>()) == id;
    });
    return removed > 0;
}

}  // namespace devserver
