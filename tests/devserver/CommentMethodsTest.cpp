/*
 * Posts comments through commnet_find (articles) and comment_content (items) over HTTP, then reads
 * them straight from the server state's CommentBook. The book keeps the two kinds apart under
 * On::Find and On::Content, even for the same id. The failure cases show that a refused post
 * stores nothing.
 */
#include "devserver/methods/CommentMethods.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

using devserver::CommentBook;

TEST_F(DevServerTest, ACommentIsStoredUnderItsItemForTheUserOfTheKey) {
    const std::string key = signIn("dovrel", "dovrel123");
    auto answer = post("commnet_find", {{"id", "3"}, {"key", key}, {"msg", "  好文 "}});
    EXPECT_EQ(answer["status"], 0) << answer.dump();
    answer = post("comment_content", {{"id", "3"}, {"key", key}, {"type", "1"}, {"msg", "好看"}});
    EXPECT_EQ(answer["status"], 0) << answer.dump();
    // lina posts last, so in the newest-first list she comes before dovrel.
    post("commnet_find", {{"id", "3"}, {"key", signIn("lina", "lina2015")}, {"msg", "同感"}});

    // The article's and the item's comments are kept apart, newest first.
    auto onFind = server->state().comments().list(CommentBook::On::Find, "3");
    ASSERT_EQ(onFind.size(), 2u);
    EXPECT_EQ(onFind[0]["name"], "丽娜爱看戏");
    EXPECT_EQ(onFind[1]["name"], "小多");
    // The message is stored exactly as sent, surrounding spaces included.
    EXPECT_EQ(onFind[1]["msg"], "  好文 ") << "kept as sent";
    // The avatar is the server's web base address plus dovrel's avatars/1.png, built per comment
    // from the user of the key.
    EXPECT_EQ(onFind[1]["img"], server->webBaseAddress() + "avatars/1.png");
    EXPECT_TRUE(onFind[1]["date"].is_string());
    auto onContent = server->state().comments().list(CommentBook::On::Content, "3");
    ASSERT_EQ(onContent.size(), 1u);
    EXPECT_EQ(onContent[0]["msg"], "好看");
}

TEST_F(DevServerTest, CommentFailures) {
    const std::string key = signIn("dovrel", "dovrel123");
    struct Case {
        const char* method;
        httplib::Params params;
        int status;
    };
    // A missing or unknown key fails with -2, a closed item or empty message with -3, and a
    // missing id or type with -4.
    const Case cases[] = {
        {"commnet_find", {{"id", "3"}, {"msg", "x"}}, -2},
        {"commnet_find", {{"id", "3"}, {"key", "nobody"}, {"msg", "x"}}, -2},
        {"commnet_find", {{"id", devserver::kClosedCommentsId}, {"key", key}, {"msg", "x"}}, -3},
        {"commnet_find", {{"id", "3"}, {"key", key}, {"msg", ""}}, -3},
        {"commnet_find", {{"key", key}, {"msg", "x"}}, -4},
        {"comment_content",
         {{"id", devserver::kClosedCommentsId}, {"key", key}, {"type", "0"}, {"msg", "x"}},
         -3},
        {"comment_content", {{"id", "3"}, {"key", key}, {"msg", "x"}}, -4},
    };
    for (const Case& c : cases) {
        auto answer = post(c.method, c.params);
        EXPECT_EQ(answer["status"], c.status) << c.method << " " << answer.dump();
        EXPECT_FALSE(answer["msg"].get<std::string>().empty());
    }
    // None of the refused posts left a comment under id 3 of either kind.
    EXPECT_EQ(server->state().comments().count(CommentBook::On::Find, "3"), 0u);
    EXPECT_EQ(server->state().comments().count(CommentBook::On::Content, "3"), 0u);
}

}  // namespace
