/*
 * Keeps comment arrays keyed by target kind and id. A posted comment is inserted at the front, so
 * each list reads newest first. Samples are appended at the back, so comments posted later come
 * before them.
 */
#include "devserver/CommentBook.h"

#include <ctime>

#include "devserver/User.h"

namespace devserver {

namespace {

// Local time to the minute. The 32-byte buffer holds the 16-character result.
std::string now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string avatarOf(const User& user, const std::string& base) {
    const std::string& img = user.avatar;
    // Empty avatars and absolute http or https ones pass unchanged. A path such as "a.jpg" gets
    // avatarBase prefixed, with no separator added.
    if (img.empty() || img.rfind("http://", 0) == 0 || img.rfind("https://", 0) == 0)
        return img;
    return base + img;
}

}  // namespace

void CommentBook::add(On on, const std::string& id, const User& user, const std::string& msg,
                      const std::string& avatarBase) {
    auto& list = lists_[{on, id}];
    // operator[] creates a null entry for a new key, which must become an array before inserting.
    if (!list.is_array())
        list = nlohmann::json::array();
    nlohmann::json record = {{"img", avatarOf(user, avatarBase)},
                             {"name", user.nickname},
                             {"msg", msg},
                             {"date", now()}};
    list.insert(list.begin(), std::move(record));
}

void CommentBook::addSample(On on, const std::string& id, nlohmann::json record) {
    auto& list = lists_[{on, id}];
    if (!list.is_array())
        list = nlohmann::json::array();
    list.push_back(std::move(record));
}

nlohmann::json CommentBook::list(On on, const std::string& id) const {
    auto it = lists_.find({on, id});
    return it == lists_.end() ? nlohmann::json::array() : it->second;
}

std::size_t CommentBook::count(On on, const std::string& id) const {
    auto it = lists_.find({on, id});
    return it == lists_.end() ? 0 : it->second.size();
}

}  // namespace devserver
