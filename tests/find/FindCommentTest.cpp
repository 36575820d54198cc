/*
 * Drives the comment screen of the Find section through the app harness against a stub server. The
 * fixture signs in with key K1, sets the current Find record (id 7) and content record (id "12",
 * type 1), and answers both post methods with success. open reaches the screen through the tab
 * controller's segue and sets the comment kind there. If asked, it also sets a successFn that
 * records whether the screen was still shown. The tests check what is posted for each kind, what
 * follows success, refusal or failure, and that going back posts nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ComObj.h"
#include "find/FindCommentVC.h"
#include "platform/ui/TextView.h"
#include "tests/harness/AppHarness.h"

namespace {

using testsupport::StubServer;
using Kind = ui::ProgressOverlay::Kind;
using Pairs = StubServer::Pairs;

class FindCommentTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        launch();
        auto* com = getComObj();
        com->setUserKey("K1");
        com->curFind = std::make_shared<nlohmann::json>(nlohmann::json{{"id", 7}, {"msg", 2}});
        com->curContent = {{"id", "12"}, {"type", 1}};
        server.answer("commnet_find", {{"status", 0}, {"msg", "ok"}});
        server.answer("comment_content", {{"status", 0}, {"msg", "ok"}});
    }

    // Opened as the Find list opens it: the tab controller's block-form transition.
    std::shared_ptr<FindCommentVC> open(std::int64_t type, bool withSuccessFn) {
        // The block gets the segue's destination, so the kind and successFn are set on the very
        // screen the transition created.
        mainTab()->performSegueWithIdentifier(
            "findcomment", nullptr, [this, type, withSuccessFn](ui::StoryboardSegue& segue) {
                auto screen =
                    std::dynamic_pointer_cast<FindCommentVC>(segue.destinationViewController());
                ASSERT_TRUE(screen);
                screen->commentType = type;
                if (withSuccessFn) {
                    screen->successFn = [this] {
                        successRuns.push_back(visible<FindCommentVC>() != nullptr);
                    };
                }
            });
        finishTransitions();
        return visible<FindCommentVC>();
    }
    std::shared_ptr<ui::TextView> textView() {
        auto screen = visible<FindCommentVC>();
        return screen ? screen->uiCommentText.lock() : nullptr;
    }
    std::size_t posts() const {
        return server.requestCount("commnet_find") + server.requestCount("comment_content");
    }
    // Waits until the post was answered, then lets the pop end.
    bool waitForPost(std::size_t calls = 1) {
        // The post counts as answered once the request count reaches calls and the overlay no
        // longer shows its status kind. finishTransitions then completes the pop that follows a
        // success.
        bool done = pumpUntil([&] { return posts() >= calls && overlay().kind() != Kind::Status; });
        finishTransitions();
        return done;
    }

    std::vector<bool> successRuns;  // whether the screen was still shown when successFn ran
};

TEST_F(FindCommentTest, ShowsThePlaceholderAndTheNavigationBar) {
    auto screen = open(0, false);
    ASSERT_TRUE(screen);
    auto text = textView();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->placeholder(), "写些神马...(300字以内)");
    EXPECT_TRUE(text->isShowingPlaceholder());
    EXPECT_FALSE(mainNav()->isNavigationBarHidden());
}

// What is typed is sent as it stands (no trimming, no length limit); the kind chooses the
// server method and the record it is on.
TEST_F(FindCommentTest, SubmitSendsTheTextOnTheRecordOfItsKind) {
    const std::string longText(500, 'x');
    struct Case {
        const char* name;
        std::int64_t type;
        std::string text;
        const char* method;  // none: nothing is sent
        Pairs form;
        std::vector<std::string> infos;
    };
    // Kind 0 posts commnet_find with the Find record's id 7, and kind 1 posts comment_content with
    // the content's id and type. An empty text only shows an info, and kind 2 sends nothing and
    // shows nothing.
    const std::vector<Case> cases = {
        {"empty", 0, "", nullptr, {}, {"评论内容不能为空"}},
        {"empty on an item", 1, "", nullptr, {}, {"评论内容不能为空"}},
        {"spaces", 0, "   ", "commnet_find", {{"id", "7"}, {"key", "K1"}, {"msg", "   "}}, {}},
        {"500 characters",
         0,
         longText,
         "commnet_find",
         {{"id", "7"}, {"key", "K1"}, {"msg", longText}},
         {}},
        {"on an item",
         1,
         "好看",
         "comment_content",
         {{"id", "12"}, {"key", "K1"}, {"type", "1"}, {"msg", "好看"}},
         {}},
        {"unknown kind", 2, "好看", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto screen = open(c.type, true);
        ASSERT_TRUE(screen);
        // History is cleared after opening so that back() below is this post's own entry.
        overlay().clearHistory();
        typeText(textView(), c.text);
        ASSERT_TRUE(tapText("发布"));
        if (!c.method) {
            settle();
            EXPECT_EQ(posts(), 0u);
            EXPECT_EQ(infos(), c.infos);
            EXPECT_EQ(visible<FindCommentVC>(), screen) << "the screen stays";
            EXPECT_TRUE(successRuns.empty());
            // In these cases the screen stays open, so it is closed before the next case opens its
            // own.
            goBack();
            continue;
        }
        ASSERT_TRUE(waitForPost());
        auto sent = server.lastRequest(c.method);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->method, "POST");
        EXPECT_EQ(sent->form, c.form);
        EXPECT_EQ(posts(), 1u);
        EXPECT_EQ(overlay().history().back(),
                  (ui::ProgressOverlay::Entry{Kind::Success, "发布成功"}));
        // successFn ran exactly once, while the screen was still visible, that is, before the pop.
        EXPECT_EQ(successRuns, std::vector<bool>{true}) << "before the screen closed";
        EXPECT_EQ(visible<FindCommentVC>(), nullptr);
        // Otherwise this case's run would carry over into the next case's check.
        successRuns.clear();
    }
}

TEST_F(FindCommentTest, WithoutSuccessFnASuccessfulPostJustCloses) {
    // The pointer is weak so that its expiry after the pop shows nothing else keeps the screen
    // alive.
    std::weak_ptr<FindCommentVC> screen = open(0, false);
    ASSERT_FALSE(screen.expired());
    typeText(textView(), "好文");
    ASSERT_TRUE(tapText("发布"));
    ASSERT_TRUE(waitForPost());
    EXPECT_EQ(visible<FindCommentVC>(), nullptr);
    EXPECT_TRUE(screen.expired());
}

TEST_F(FindCommentTest, AFailedPostKeepsTheScreenAndItsTextForAnotherTry) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
    };
    const Case cases[] = {
        {"refused", StubServer::Answer::json({{"status", -3}, {"msg", "该内容已关闭评论"}}),
         "该内容已关闭评论"},
        {"transport failure", StubServer::Answer::failure(500, "oops"), "网络错误"},
    };
    auto screen = open(0, true);
    ASSERT_TRUE(screen);
    typeText(textView(), "好文");
    // Requests are not cleared between cases, so each wait asks for one more post than the one
    // before.
    std::size_t calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlay().clearHistory();
        server.answer("commnet_find", c.answer);
        ASSERT_TRUE(tapText("发布"));
        ASSERT_TRUE(waitForPost(++calls));
        // A refusal shows the server's own msg, and a transport failure shows the generic network
        // error text.
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(visible<FindCommentVC>(), screen);
        EXPECT_EQ(textView()->text(), "好文");
        EXPECT_TRUE(successRuns.empty());
    }
    // After both failures, a successful answer runs successFn once with the screen still shown.
    server.answer("commnet_find", {{"status", 0}});
    ASSERT_TRUE(tapText("发布"));
    ASSERT_TRUE(waitForPost(++calls));
    EXPECT_EQ(successRuns, std::vector<bool>{true});
}

TEST_F(FindCommentTest, BackSendsNothingAndRunsNothing) {
    std::weak_ptr<FindCommentVC> screen = open(1, true);
    ASSERT_FALSE(screen.expired());
    typeText(textView(), "写了一半");
    // Going back with half-written text on a kind-1 screen posts neither method and releases the
    // screen.
    ASSERT_TRUE(tapText("返回"));
    finishTransitions();
    EXPECT_EQ(visible<FindCommentVC>(), nullptr);
    EXPECT_TRUE(screen.expired());
    EXPECT_EQ(posts(), 0u);
    EXPECT_TRUE(successRuns.empty());
}

}  // namespace
