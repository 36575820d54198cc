/*
 * Holds the Find feed read from a parsed document and answers its queries. load checks the shape,
 * moves the keys that steer serving (fixed like mark, likers, head description, icon, body type,
 * comments) out of each record into an Article, and fixes the comment count's shape. The query
 * methods copy records through shown, which makes the picture absolute and adds the isLike mark
 * from likes_. like and addComment change the stored counts in place, keeping each count's number
 * or text shape; articles are found by a scan in feed order.
 */
#include "devserver/FindBoard.h"

#include <stdexcept>

#include "devserver/User.h"

namespace devserver {

namespace {

// A count one higher, in the type the sample gave it: a number stays a number, a text a text;
// a missing count becomes 1.
nlohmann::json raised(const nlohmann::json& count) {
    // A stored integer 7 becomes 8; a text "7" becomes "8"; a text that stoll cannot read counts
    // as 0 and becomes "1"; null or any other kind becomes the number 1.
    if (count.is_number_integer())
        return count.get<std::int64_t>() + 1;
    if (count.is_string()) {
        std::int64_t n = 0;
        try {
            n = std::stoll(count.get<std::string>());
        } catch (const std::exception&) {
        }
        return std::to_string(n + 1);
    }
    return 1;
}

// The number of comments in the shape the sample gives its count: a text stays a text, a
// missing count stays missing while there are none.
nlohmann::json commentCountShaped(const nlohmann::json& given, std::size_t count) {
    // Example: a sample "msg" of "9" with 3 comments gives "3"; a missing count with no comments
    // gives null, which load then erases; any other case gives the number of comments.
    if (given.is_string())
        return std::to_string(count);
    if (given.is_null() && count == 0)
        return nullptr;
    return count;
}

}  // namespace

std::string webAddress(const std::string& pathOrUrl, const std::string& webBase) {
    if (pathOrUrl.empty() || pathOrUrl.rfind("http://", 0) == 0 ||
        pathOrUrl.rfind("https://", 0) == 0)
        return pathOrUrl;
    return webBase + pathOrUrl;
}

void FindBoard::load(const nlohmann::json& doc) {
    if (!doc.is_object())
        throw std::runtime_error("expected an object");
    bannerCodes_ = doc.value("bannerCodes", nlohmann::json::array());
    if (!bannerCodes_.is_array())
        throw std::runtime_error("\"bannerCodes\" must be an array");
    auto banners = doc.value("banners", nlohmann::json::object());
    if (!banners.is_object())
        throw std::runtime_error("\"banners\" must be an object");
    for (auto& [code, rows] : banners.items()) {
        if (!rows.is_array())
            throw std::runtime_error("banners of " + code + " must be an array");
        banners_[code] = rows;
    }
    // A missing pageSize keeps 4; zero or below is refused because page steps through the feed in
    // pageSize strides.
    pageSize_ = doc.value("pageSize", 4);
    if (pageSize_ < 1)
        throw std::runtime_error("\"pageSize\" must be 1 or more");
    auto articles = doc.value("articles", nlohmann::json::array());
    if (!articles.is_array())
        throw std::runtime_error("\"articles\" must be an array");
    for (auto& record : articles) {
        if (!record.is_object() || !record.contains("id") || !record["id"].is_string())
            throw std::runtime_error("an article needs a text \"id\"");
        Article article;
        if (auto it = record.find("isLike"); it != record.end() && it->is_number_integer())
            article.fixedIsLike = it->get<int>();
        // Sample likers go into the same set that like writes to, so a listed liker gets Already
        // on a later like; non-integer entries are skipped.
        if (auto it = record.find("likedBy"); it != record.end() && it->is_array()) {
            for (auto& userId : *it) {
                if (userId.is_number_integer())
                    likes_.insert({userId.get<int>(), record["id"].get<std::string>()});
            }
        }
        const std::string id = record["id"].get<std::string>();
        if (auto it = record.find("headDesc"); it != record.end() && it->is_string()) {
            article.headDesc = it->get<std::string>();
            article.ownHeadDesc = true;
        }
        article.uicon = record.value("uicon", std::string("avatars/4.png"));
        article.bodyType = record.value("bodyType", article.bodyType);
        std::size_t comments = 0;
        if (auto it = record.find("comments"); it != record.end() && it->is_array()) {
            for (auto& comment : *it)
                sampleComments_.emplace_back(id, comment);
            comments = it->size();
        }
        // Every other key stays; the steering keys erased below never reach a client, and shown
        // adds isLike back for each user.
        article.record = record;
        article.record["msg"] = commentCountShaped(record.value("msg", nlohmann::json()), comments);
        if (article.record["msg"].is_null())
            article.record.erase("msg");
        for (const char* key : {"isLike", "likedBy", "headDesc", "uicon", "bodyType", "comments"})
            article.record.erase(key);
        articles_.push_back(std::move(article));
    }
}

nlohmann::json FindBoard::banners(const std::string& code, const std::string& webBase) const {
    auto it = banners_.find(code);
    if (it == banners_.end())
        return nlohmann::json::array();
    nlohmann::json rows = it->second;
    for (auto& row : rows) {
        if (row.is_object() && row.contains("imageUrl") && row["imageUrl"].is_string())
            row["imageUrl"] = webAddress(row["imageUrl"].get<std::string>(), webBase);
    }
    return rows;
}

FindBoard::Page FindBoard::page(std::int64_t number, const User* user,
                                const std::string& webBase) const {
    Page page;
    page.records = nlohmann::json::array();
    if (number < 1)
        return page;
    // Example with pageSize 4 and 10 articles: page 2 starts at index 4 and holds 4 to 7 with more
    // true; page 3 holds 8 and 9 with more false; page 4 is empty.
    const auto first = static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(pageSize_);
    for (std::size_t i = first; i < articles_.size() && i < first + pageSize_; ++i)
        page.records.push_back(shown(articles_[i], user, webBase));
    page.more = first + pageSize_ < articles_.size();
    return page;
}

nlohmann::json FindBoard::record(const std::string& id, const User* user,
                                 const std::string& webBase) const {
    const Article* article = find(id);
    return article ? shown(*article, user, webBase) : nlohmann::json();
}

nlohmann::json FindBoard::head(const std::string& id, const User* user,
                               const std::string& webBase) const {
    const Article* article = find(id);
    if (!article)
        return nullptr;
    auto shownRecord = shown(*article, user, webBase);
    // The description comes from headDesc whenever the sample gave one, even an empty text;
    // otherwise from the feed record.
    return {{"title", shownRecord.value("title", "")},
            {"desc", article->ownHeadDesc ? article->headDesc : shownRecord.value("desc", "")},
            {"img", shownRecord.value("img", "")},
            {"uicon", webAddress(article->uicon, webBase)},
            {"isLike", shownRecord["isLike"]}};
}

std::optional<FindBoard::Body> FindBoard::body(const std::string& id,
                                               const std::string& webBase) const {
    const Article* article = find(id);
    // bodyText is set only by setBodyText, so an article stays bodyless until that is called for
    // its id.
    if (!article || !article->bodyText)
        return std::nullopt;
    std::string text = *article->bodyText;
    const std::string mark = "{web}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), webBase);
    return Body{std::move(text), article->bodyType};
}

void FindBoard::setBodyText(const std::string& id, std::string text) {
    if (Article* article = find(id))
        article->bodyText = std::move(text);
}

FindBoard::Like FindBoard::like(const User& user, const std::string& id) {
    Article* article = find(id);
    if (!article)
        return Like::Unknown;
    // The (user, article) pair is the only guard: a second like by the same user, including one
    // listed in likedBy, changes no count.
    if (!likes_.insert({user.id, id}).second)
        return Like::Already;
    article->record["like"] = raised(article->record.value("like", nlohmann::json()));
    return Like::Done;
}

bool FindBoard::addComment(const std::string& id) {
    Article* article = find(id);
    if (!article)
        return false;
    article->record["msg"] = raised(article->record.value("msg", nlohmann::json()));
    return true;
}

const FindBoard::Article* FindBoard::find(const std::string& id) const {
    for (const auto& a : articles_) {
        // Compares the stored JSON id with the text, so only a text id can match; load requires
        // every id to be a text.
        if (a.record["id"] == id)
            return &a;
    }
    return nullptr;
}

FindBoard::Article* FindBoard::find(const std::string& id) {
    // Delegates to the const scan; the cast is sound because this overload runs only on a
    // non-const board.
    return const_cast<Article*>(static_cast<const FindBoard*>(this)->find(id));
}

nlohmann::json FindBoard::shown(const Article& article, const User* user,
                                const std::string& webBase) const {
    nlohmann::json record = article.record;
    if (record.contains("img") && record["img"].is_string())
        record["img"] = webAddress(record["img"].get<std::string>(), webBase);
    const std::string id = record["id"].get<std::string>();
    // A sample's fixed isLike overrides likes_, so liking such an article raises its count but
    // never changes its mark.
    if (article.fixedIsLike)
        record["isLike"] = *article.fixedIsLike;
    else
        record["isLike"] = user && liked(user->id, id) ? 1 : 0;
    return record;
}

bool FindBoard::liked(int userId, const std::string& id) const {
    return likes_.count({userId, id}) != 0;
}

}  // namespace devserver
