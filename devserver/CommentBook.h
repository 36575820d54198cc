#pragma once

// The comments users posted, by what they are on: a Find article or a catalogue item. Each list
// is newest first, in the comment record's shape ("img", "name", "msg", "date").

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {

struct User;

class CommentBook {
  public:
    enum class On { Find, Content };

    // Adds the user's comment on the item; avatarBase completes an avatar given as a path.
    void add(On on, const std::string& id, const User& user, const std::string& msg,
             const std::string& avatarBase);
    // Samples loaded with the data: added after what is there, as given.
    void addSample(On on, const std::string& id, nlohmann::json record);
    // The comments on the item; an empty array for none.
    nlohmann::json list(On on, const std::string& id) const;
    std::size_t count(On on, const std::string& id) const;

  private:
    std::map<std::pair<On, std::string>, nlohmann::json> lists_;
};

}  // namespace devserver
