/*
 * Checks the article detail methods against the development server's samples. find_info returns an
 * article's head with a like mark that depends on who asks. find_info_list returns the body as
 * XML, with picture addresses on the server's web base. find_info_comment lists the comments. One
 * signed-in key serves both the like mark and the posted comment, so the post has to come after
 * the check that article 3 has no comments.
 */
#include "tests/devserver/DevServerFixture.h"

namespace {

TEST_F(DevServerTest, AnArticleHasAHeadABodyAndComments) {
    const std::string key = signIn("lina", "lina2015");
    auto head = get("find_info", {{"id", "1"}, {"key", key}});
    ASSERT_EQ(head["status"], 0);
    EXPECT_EQ(head["data"]["title"], "冬夜影单：十部温暖的电影");
    EXPECT_EQ(head["data"]["isLike"], 1) << "lina liked it";
    EXPECT_EQ(head["data"]["uicon"], server->webBaseAddress() + "avatars/4.png");
    // Without a key the same article reads as not liked.
    EXPECT_EQ(get("find_info", {{"id", "1"}})["data"]["isLike"], 0);
    EXPECT_EQ(get("find_info", {{"id", "4"}})["data"]["isLike"], 2);
    EXPECT_EQ(get("find_info", {{"id", "6"}})["data"]["desc"], "") << "an empty head text";
    EXPECT_EQ(get("find_info", {{"id", "no-such"}})["status"], -3);

    // The body is XML, its pictures on this server.
    auto body = client->Get(kApi + "find_info_list?id=1");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->get_header_value("Content-Type"), "application/xml");
    EXPECT_NE(body->body.find("<title>"), std::string::npos);
    EXPECT_NE(body->body.find(server->webBaseAddress() + "find/body-600x400.png"),
              std::string::npos);
    // Together with the previous check, this proves the body's picture placeholders were replaced,
    // not merely added to.
    EXPECT_EQ(body->body.find("{web}"), std::string::npos);
    auto picture = client->Get("/dovrel/web/find/body-600x400.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    auto refused = client->Get(kApi + "find_info_list?id=10");
    ASSERT_TRUE(refused);
    // rfind at position 0 is a prefix test, so a charset suffix after text/html still passes.
    EXPECT_EQ(refused->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    auto unknown = client->Get(kApi + "find_info_list?id=no-such");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(json::parse(unknown->body)["status"], -3);

    // Comments: none, three, many; a posted one comes first.
    EXPECT_EQ(get("find_info_comment", {{"id", "3"}})["data"], json::array());
    auto three = get("find_info_comment", {{"id", "1"}})["data"];
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0]["img"], server->webBaseAddress() + "avatars/2.png");
    EXPECT_EQ(get("find_info_comment", {{"id", "2"}})["data"].size(), 12u);
    // Article 3 was empty a few lines earlier, so exactly one comment must follow.
    post("commnet_find", {{"id", "3"}, {"key", key}, {"msg", "新评论"}});
    auto one = get("find_info_comment", {{"id", "3"}})["data"];
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["msg"], "新评论");
}

}  // namespace
