#pragma once

// Delivery addresses per user and the three levels of areas they are filed under.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class AddressBook {
  public:
    // Areas: an array of {"id", "name", "children": [...]} nested three deep (province, city,
    // district). Throws std::runtime_error when the shape is wrong.
    void setAreas(const nlohmann::json& provinces);
    // The rows of one level, each {"id", "name"}; none when the parent id is unknown.
    nlohmann::json provinces() const;
    std::optional<nlohmann::json> cities(const std::string& provinceId) const;
    std::optional<nlohmann::json> districts(const std::string& cityId) const;

    // An area string of six parts joined by ",": the names and ids of a province, one of its
    // cities and one of that city's districts.
    bool isKnownArea(const std::string& area) const;

    // A user's addresses, oldest first, as the list answers them.
    nlohmann::json list(int userId) const;
    // Adds a record with a new id and returns it.
    nlohmann::json add(int userId, nlohmann::json record);
    // False when the user has no address with that id.
    bool update(int userId, const std::string& id, const nlohmann::json& fields);
    bool remove(int userId, const std::string& id);

    static constexpr std::size_t kMaxPerUser = 20;
    std::size_t count(int userId) const;

  private:
    std::vector<nlohmann::json>* findUser(int userId);

    nlohmann::json provinces_ = nlohmann::json::array();
    std::map<std::string, nlohmann::json> cities_;     // by province id
    std::map<std::string, nlohmann::json> districts_;  // by city id
    std::map<int, std::vector<nlohmann::json>> addresses_;
    long nextId_ = 1001;
};

}  // namespace devserver
