#pragma once

// The catalogue the stand-in server serves: the menu, the items of each category, their detail
// records and each user's favourites. Read from data/catalogue.json; favourites change while
// the server runs. A performance's "venue" is the id of a venue of data/venues.json.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

class CatalogueState {
  public:
    // Takes the catalogue document; throws std::runtime_error when a part is malformed.
    void load(const nlohmann::json& doc);

    // The menu array, as "content_menu" answers it.
    const nlohmann::json& menu() const { return menu_; }
    int pageSize() const { return pageSize_; }
    // The category's item ids in list order; none for an unknown category.
    const std::vector<int>* category(const std::string& id) const;

    // The stored item: the list keys, and "detail" with the detail keys. None when unknown;
    // `id` is the item id as the application sends it (text).
    const nlohmann::json* item(const std::string& id) const;
    const nlohmann::json* item(int id) const;
    // Sets the lowest price an item sells at: the list's "price" in cents and the detail's
    // "price" text ("30起"). Nothing for an unknown item.
    void setFromPrice(int id, std::int64_t cents);
    // A description HTML fragment by name; empty when unknown.
    std::string fragment(const std::string& name) const;

    // A user's favourites in the order they were added. addFavourite is false when the item
    // was already one.
    bool isFavourite(int userId, int itemId) const;
    bool addFavourite(int userId, int itemId);
    const std::vector<int>& favourites(int userId) const;

  private:
    nlohmann::json menu_ = nlohmann::json::array();
    int pageSize_ = 10;
    std::map<std::string, std::vector<int>> categories_;
    std::map<int, nlohmann::json> items_;
    std::map<std::string, std::string> fragments_;
    std::map<int, std::vector<int>> favourites_;
};

}  // namespace devserver
