#include <map>

#include "tests/devserver/DevServerFixture.h"

namespace {

class CatalogueDetailMethodsTest : public DevServerTest {};

TEST_F(CatalogueDetailMethodsTest, DetailRecords) {
    json play = get("content_info", {{"id", "201"}, {"type", "1"}});
    ASSERT_EQ(play["status"], 0);
    const json& p = play["data"];
    // Every listed field is a string, price and time included; only tags is an array.
    for (const char* key : {"saleFlag", "img", "title", "info", "time", "price", "addressName",
                            "addr", "tel", "detail"})
        EXPECT_TRUE(p[key].is_string()) << key;
    EXPECT_TRUE(p["tags"].is_array());
    EXPECT_EQ(p["saleFlag"], "1");
    // The theatre is one of the venues the map knows.
    EXPECT_EQ(p["addressName"], "岚渡东直门剧场");
    EXPECT_EQ(p["addr"], "北京市东城区东直门南大街5号");
    EXPECT_EQ(p["tel"], "010-64001227");
    // The venue shows only through addressName, addr and tel, never as a separate key.
    EXPECT_FALSE(p.contains("venue"));
    // The detail carries markup, so at least one '<' is found.
    EXPECT_NE(p["detail"].get<std::string>().find("<"), std::string::npos);

    json movie = get("content_info", {{"id", "101"}, {"type", "0"}})["data"];
    // A movie (type 0) has no address fields.
    EXPECT_FALSE(movie.contains("addr"));
    // Items 111 and 223 are not on sale; their saleFlag is the text "0".
    EXPECT_EQ(get("content_info", {{"id", "111"}})["data"]["saleFlag"], "0");
    EXPECT_EQ(get("content_info", {{"id", "223"}})["data"]["saleFlag"], "0");
    // Items share description fragments; some differ.
    EXPECT_EQ(get("content_info", {{"id", "202"}})["data"]["detail"], p["detail"]);
    EXPECT_NE(movie["detail"], p["detail"]);

    // Unknown, non-numeric and empty ids all fail alike with status -3.
    for (const char* id : {"999", "abc", ""})
        EXPECT_EQ(get("content_info", {{"id", id}})["status"], -3) << id;
}

// A movie is listed and detailed at the price of its cheapest showing; one without showings at
// the sample's price.
TEST_F(CatalogueDetailMethodsTest, AMoviesFromPriceIsItsCheapestShowing) {
    std::map<int, json> listed;
    // Page 1 of category 21 must hold every movie in the cases below; the map stores each row's
    // price, which is in cents.
    const json list = get("content", {{"id", "21"}, {"page", "1"}});
    for (const auto& row : list["data"])
        listed[row["id"].get<int>()] = row["price"];
    struct Case {
        int id;
        int cents;
        const char* detail;
    };
    // The listing gives cents and the detail gives whole units followed by 起; for example, 3000
    // cents for 101 becomes "30起".
    const Case cases[] = {
        {101, 3000, "30起"}, {102, 3800, "38起"}, {105, 4500, "45起"},
        {106, 3900, "39起"}, {104, 3500, "35起"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // operator[] on a missing id inserts a null json, so a movie absent from page 1 fails this
        // comparison instead of crashing.
        EXPECT_EQ(listed[c.id], c.cents);
        EXPECT_EQ(get("content_info", {{"id", std::to_string(c.id)}})["data"]["price"], c.detail);
    }
}

TEST_F(CatalogueDetailMethodsTest, CommentsOfAnItemNewestFirstWithAPostedOneOnTop) {
    json long_ = get("content_comment", {{"id", "201"}})["data"];
    EXPECT_GE(long_.size(), 10u);
    EXPECT_EQ(get("content_comment", {{"id", "101"}})["data"].size(), 2u);
    EXPECT_EQ(get("content_comment", {{"id", "102"}})["data"], json::array());
    for (const auto& c : long_) {
        for (const char* key : {"img", "name", "msg", "date"})
            EXPECT_TRUE(c[key].is_string()) << key;
    }
    // rfind at position 0 is a prefix test: the newest comment's avatar must be an absolute http
    // address.
    EXPECT_EQ(long_[0]["img"].get<std::string>().rfind("http://", 0), 0u) << long_[0].dump();

    const std::string key = signIn("lina", "lina2015");
    // Item 102 starts with no comments, so after lina's post it holds exactly that one, named with
    // her display name.
    ASSERT_EQ(post("comment_content",
                   {{"id", "102"}, {"key", key}, {"type", "0"}, {"msg", "好"}})["status"],
              0);
    json after = get("content_comment", {{"id", "102"}})["data"];
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["msg"], "好");
    EXPECT_EQ(after[0]["name"], "丽娜爱看戏");
}

TEST_F(CatalogueDetailMethodsTest, FavouritesPerUser) {
    // Without a key, ifFav still answers, with isLike 0, while fav_content refuses with -2.
    EXPECT_EQ(get("ifFav", {{"id", "201"}})["data"]["isLike"], 0) << "nobody without a key";
    EXPECT_EQ(get("fav_content", {{"id", "201"}, {"type", "1"}})["status"], -2);

    const std::string dovrel = signIn("dovrel", "dovrel123");
    const std::string lina = signIn("lina", "lina2015");
    json first = get("fav_content", {{"id", "201"}, {"key", dovrel}, {"type", "1"}});
    EXPECT_EQ(first["status"], 0);
    EXPECT_EQ(first["msg"], "收藏成功");
    // A second favourite of the same item fails with -1 and a message, and the first one stays
    // recorded.
    json again = get("fav_content", {{"id", "201"}, {"key", dovrel}, {"type", "1"}});
    EXPECT_EQ(again["status"], -1);
    EXPECT_FALSE(again["msg"].get<std::string>().empty());
    EXPECT_EQ(get("ifFav", {{"key", dovrel}, {"id", "201"}})["data"]["isLike"], 1);
    // Favourites are per user: dovrel's does not show for lina.
    EXPECT_EQ(get("ifFav", {{"key", lina}, {"id", "201"}})["data"]["isLike"], 0);
    // An unknown item cannot be favourited (-3).
    EXPECT_EQ(get("fav_content", {{"id", "999"}, {"key", dovrel}, {"type", "1"}})["status"], -3);
}

}  // namespace
