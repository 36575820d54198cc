/*
 * Exercises the discovery feed methods: banners looked up through a banner code, a paged article
 * list, per-user likes and comment counts. Each test reads the server only through the fixture's
 * get and post helpers. Expected counts such as 13 or 4 follow from the sample values plus the
 * calls made earlier in the same test, so each test assumes it starts from the samples. Raised
 * like and comment counts keep the JSON type the sample gave them, number or text.
 */
#include "devserver/methods/CommentMethods.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

TEST_F(DevServerTest, BannersComeByTheFirstCodeWithServedPictures) {
    auto codes = get("banner_code_list");
    ASSERT_EQ(codes["status"], 0);
    ASSERT_TRUE(codes["data"].is_array());
    ASSERT_FALSE(codes["data"].empty());
    // Only the first banner code is tried; it must yield three banners.
    auto banners = get("banners", {{"code", codes["data"][0].get<std::string>()}});
    ASSERT_EQ(banners["status"], 0);
    ASSERT_EQ(banners["data"].size(), 3u);
    for (const auto& row : banners["data"]) {
        const std::string url = row["imageUrl"];
        ASSERT_EQ(url.rfind(server->webBaseAddress(), 0), 0u) << url;
        // Stripping the web base from the address and putting /dovrel/web/ in front gives the path
        // on which this same server serves the picture.
        auto picture = client->Get("/dovrel/web/" + url.substr(server->webBaseAddress().size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << url;
        // A PNG file begins with one signature byte followed by the letters PNG, so bytes 1 to 3
        // identify it.
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    EXPECT_EQ(get("banners", {{"code", "nothing"}})["data"], json::array());
}

// Pages of four while more follow (status 2), the last one with status 0, then nothing.
TEST_F(DevServerTest, TheFeedPagesUntilTheLastArticle) {
    std::vector<std::string> ids;
    std::vector<int> statuses;
    for (int page = 1; page <= 4; ++page) {
        auto answer = get("find", {{"tag", "1"}, {"page", std::to_string(page)}});
        statuses.push_back(answer["status"]);
        for (const auto& record : answer["data"])
            ids.push_back(record["id"]);
    }
    // Ten articles at four per page: pages 1 and 2 carry status 2 because more follow, page 3
    // holds the last two with status 0, and page 4 is status 0 with no records.
    EXPECT_EQ(statuses, (std::vector<int>{2, 2, 0, 0}));
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids.front(), "1");
    EXPECT_EQ(ids.back(), "10");

    auto first = get("find", {{"page", "1"}})["data"];
    EXPECT_EQ(first[0]["like"], 12) << "a number";
    EXPECT_EQ(first[1]["like"], "8") << "a text";
    EXPECT_FALSE(first[2].contains("like")) << "missing";
    EXPECT_EQ(first[3]["isLike"], 2) << "the sample's odd mark";
    EXPECT_EQ(first[0]["isLike"], 0) << "nobody signed in";
    EXPECT_EQ(first[0]["img"], server->webBaseAddress() + "find/1.png");

    // A page that is not a whole number is refused with -4, including an empty text and digits
    // followed by letters.
    for (const char* page : {"x", "", "1x"})
        EXPECT_EQ(get("find", {{"page", page}})["status"], -4) << page;
}

TEST_F(DevServerTest, ALikeCountsOncePerUser) {
    const std::string key = signIn("dovrel", "dovrel123");
    auto like = [&](const std::string& id) {
        return get("find_ok", {{"id", id}, {"key", key}})["status"].get<int>();
    };
    // Before the likes below, dovrel's mark on article 1 is 0; afterwards it is 1 and the count
    // rises from 12 to 13.
    EXPECT_EQ(get("find", {{"page", "1"}, {"key", key}})["data"][0]["isLike"], 0);
    EXPECT_EQ(like("1"), 0);
    EXPECT_EQ(like("1"), -1) << "already liked";
    EXPECT_EQ(like("2"), 0);
    EXPECT_EQ(like("3"), 0);
    // A like already present in the samples is refused with the same -1 as a repeated like.
    EXPECT_EQ(like("5"), -1) << "liked in the samples";
    EXPECT_EQ(like("no-such"), -3);
    // Without a key the call answers -2, the code for calls that need a sign-in.
    EXPECT_EQ(get("find_ok", {{"id", "1"}})["status"], -2);

    auto page = get("find", {{"page", "1"}, {"key", key}})["data"];
    EXPECT_EQ(page[0]["isLike"], 1);
    EXPECT_EQ(page[0]["like"], 13);
    EXPECT_EQ(page[1]["like"], "9") << "a text count stays a text";
    // Article 3 had no like field, so its first like gives the number 1.
    EXPECT_EQ(page[2]["like"], 1) << "a missing count starts at 1";
    // Another user does not see the first one's like as theirs.
    auto other = get("find", {{"page", "1"}, {"key", signIn("lina", "lina2015")}})["data"];
    // Lina's own sample like on article 1 shows as hers, while dovrel's new like on article 2 does
    // not.
    EXPECT_EQ(other[0]["isLike"], 1) << "lina liked it in the samples";
    EXPECT_EQ(other[1]["isLike"], 0);
}

TEST_F(DevServerTest, ACommentOnAnArticleRaisesItsCount) {
    const std::string key = signIn("dovrel", "dovrel123");
    EXPECT_EQ(post("commnet_find", {{"id", "1"}, {"key", key}, {"msg", "好"}})["status"], 0);
    EXPECT_EQ(post("commnet_find", {{"id", "3"}, {"key", key}, {"msg", "好"}})["status"], 0);
    auto page = get("find", {{"page", "1"}})["data"];
    // Article 1 had three comments, so one more gives 4; article 3 had none, so it becomes 1.
    EXPECT_EQ(page[0]["msg"], 4);
    EXPECT_EQ(page[2]["msg"], 1);
    EXPECT_EQ(post("commnet_find", {{"id", "no-such"}, {"key", key}, {"msg", "好"}})["status"], -3);
}

// The count the list shows is that of the comments the article shows, in the sample's shape.
TEST_F(DevServerTest, AnArticlesCommentCountIsItsNumberOfComments) {
    std::vector<json> records;
    for (int page = 1; page <= 3; ++page) {
        const json answer = get("find", {{"page", std::to_string(page)}});
        for (const auto& record : answer["data"])
            records.push_back(record);
    }
    ASSERT_EQ(records.size(), 10u);
    for (const auto& record : records) {
        const std::string id = record["id"];
        SCOPED_TRACE(id);
        const auto comments = get("find_info_comment", {{"id", id}})["data"].size();
        // A record without msg must have no comments at all.
        if (!record.contains("msg")) {
            EXPECT_EQ(comments, 0u);
            continue;
        }
        const json& msg = record["msg"];
        // A text count is parsed as an unsigned number, so both shapes are compared with the real
        // length of the comment list.
        EXPECT_EQ(msg.is_string() ? std::stoul(msg.get<std::string>()) : msg.get<std::size_t>(),
                  comments);
    }
    // Article 2's twelve comments are shown as the text "12".
    EXPECT_EQ(records[1]["msg"], "12") << "a text count stays a text";
    EXPECT_EQ(records[4]["msg"], 0);
}

}  // namespace
