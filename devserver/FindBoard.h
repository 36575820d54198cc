#pragma once

// The Find feed of the samples (data/find.json): banner codes and their banners, the articles
// in feed order with their like and comment counts (in the shapes the samples give them:
// numbers, texts or missing; a comment count is that of the article's comments), and who liked
// what.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct User;

class FindBoard {
  public:
    // Reads the parsed find.json; throws std::runtime_error when its shape is wrong.
    void load(const nlohmann::json& doc);

    const nlohmann::json& bannerCodes() const { return bannerCodes_; }
    // The banner rows of a code, pictures as absolute addresses; empty for an unknown code.
    nlohmann::json banners(const std::string& code, const std::string& webBase) const;

    struct Page {
        nlohmann::json records;  // array of Find item records
        bool more = false;       // a further page follows
    };
    // Page 1 is the first; a page past the end is empty. "isLike" is the user's mark (0 without
    // a user) unless the sample fixes it.
    Page page(std::int64_t number, const User* user, const std::string& webBase) const;
    int pageSize() const { return pageSize_; }

    bool has(const std::string& id) const { return find(id) != nullptr; }
    // The article's record as the feed shows it; null for an unknown id.
    nlohmann::json record(const std::string& id, const User* user,
                          const std::string& webBase) const;

    // The head of an article ("find_info"): title, description (the head's own when the sample
    // gives one), picture, the writer's icon and the user's mark; null for an unknown id.
    nlohmann::json head(const std::string& id, const User* user, const std::string& webBase) const;

    // The article XML and the content type it is served with; none for an unknown id or an
    // article without a body. "{web}" in the text stands for the web pages' address.
    struct Body {
        std::string text;
        std::string contentType;
    };
    std::optional<Body> body(const std::string& id, const std::string& webBase) const;
    void setBodyText(const std::string& id, std::string text);

    // The sample comments of the articles, in order: (article id, comment record).
    const std::vector<std::pair<std::string, nlohmann::json>>& sampleComments() const {
        return sampleComments_;
    }

    enum class Like { Done, Already, Unknown };
    Like like(const User& user, const std::string& id);
    // One more comment on the article's count; false for an unknown id.
    bool addComment(const std::string& id);

  private:
    struct Article {
        nlohmann::json record;  // as stored: "id", "title", "desc", "img", "like", "msg", ...
        std::optional<int> fixedIsLike;
        std::string headDesc;  // empty: the feed's description
        bool ownHeadDesc = false;
        std::string uicon;
        std::string bodyType = "application/xml";
        std::optional<std::string> bodyText;
    };
    const Article* find(const std::string& id) const;
    Article* find(const std::string& id);
    nlohmann::json shown(const Article& article, const User* user,
                         const std::string& webBase) const;
    bool liked(int userId, const std::string& id) const;

    nlohmann::json bannerCodes_ = nlohmann::json::array();
    std::map<std::string, nlohmann::json> banners_;
    std::vector<Article> articles_;
    std::set<std::pair<int, std::string>> likes_;  // (user id, article id)
    std::vector<std::pair<std::string, nlohmann::json>> sampleComments_;
    int pageSize_ = 4;
};

// A picture given as a path under the web pages, made absolute; addresses stay as they are.
std::string webAddress(const std::string& pathOrUrl, const std::string& webBase);

}  // namespace devserver
