/*
 * Tests the settings screen reached from the "me" tab: the sign-out confirmation and its effects,
 * the about and feedback rows, and posting feedback. The fixture signs in with an id and key,
 * shows the "me" tab, waits for its profile fetch to be answered, and then clears the request log
 * so each test sees only its own requests.
 */
#include <gtest/gtest.h>

#include "account/AboutMeVC.h"
#include "account/ConfigVC.h"
#include "account/SuggestionVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;

class ConfigTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        auto* com = getComObj();
        com->setUserId("dovrel");
        com->setUserKey("K1");
        server.answer("me", {{"status", 0}, {"data", {{"name", "小多"}, {"level", 3}}}});
        server.answer("comment_feedback", {{"status", 0}, {"msg", "成功"}, {"data", ""}});
        // On the "me" page, its profile fetched.
        mainTab()->setSelectedIndex(2);
        // The "me" page fetches the profile when it appears. A non-null profile means that answer
        // has arrived.
        pumpUntil([&] { return !getComObj()->userInfo.is_null(); });
        settle();
        // Only requests made after this point are counted, which excludes the profile fetch.
        server.clearRequests();
    }
    std::shared_ptr<ConfigVC> openConfig() {
        mainTab()->performSegueWithIdentifier("config", nullptr);
        finishTransitions();
        return visible<ConfigVC>();
    }
    // `selectRow` takes the row before the section. Transitions are finished, so a pushed page is
    // on top when this returns.
    bool tapRow(int section, int row) {
        auto vc = std::dynamic_pointer_cast<ui::TableViewController>(visibleController());
        bool tapped = vc && selectRow(vc->tableView(), row, section);
        finishTransitions();
        return tapped;
    }
};

TEST_F(ConfigTest, SigningOutAsksFirstThenForgetsTheKeyAndShowsTheFirstTab) {
    auto config = openConfig();
    ASSERT_TRUE(config);
    ASSERT_TRUE(tapRow(1, 0));
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "是否确定退出？");
    EXPECT_EQ(shown[0]->message(), "");
    ASSERT_EQ(shown[0]->buttons().size(), 2u);
    EXPECT_EQ(shown[0]->buttons()[0].title, "取消");
    EXPECT_EQ(shown[0]->buttons()[1].title, "确定");

    // Cancelling leaves the screen and the key untouched.
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(visible<ConfigVC>(), config);
    EXPECT_EQ(getComObj()->userKey(), "K1");

    ASSERT_TRUE(tapRow(1, 0));
    ASSERT_TRUE(tapAlertButton("确定"));
    finishTransitions();
    auto* com = getComObj();
    auto& defaults = foundation::UserDefaults::standard();
    // Only the key and stored password are removed. The user id survives the sign-out.
    EXPECT_EQ(defaults.stringForKey("userKey"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("userPwd"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("userId"), "dovrel");
    EXPECT_TRUE(com->userInfo.is_null());
    EXPECT_TRUE(com->updatedFindComment);
    EXPECT_TRUE(com->updatedFindFavourite);
    // The navigation stack is back to its root and the first tab is selected.
    EXPECT_EQ(mainNav()->viewControllers().size(), 1u);
    EXPECT_EQ(mainTab()->selectedIndex(), 0u);
    settle();
    // Nothing is sent, not even by the "me" page on the way (the home tab may still be loading
    // its own lists).
    for (const auto& sent : server.requests())
        EXPECT_TRUE(sent.serverMethod.rfind("content", 0) == 0) << sent.serverMethod;

    // The "me" tab asks for a sign-in again.
    ASSERT_TRUE(tapTab(2));
    finishTransitions();
    EXPECT_TRUE(visible<LoginVC>());
}

TEST_F(ConfigTest, RowsOpenTheAboutPageAndFeedbackByTheirTags) {
    openConfig();
    ASSERT_TRUE(tapRow(0, 0));
    auto about = visible<AboutMeVC>();
    ASSERT_TRUE(about);
    auto request = about->uiWebView.lock()->request();
    ASSERT_TRUE(request);
    // The about page's address carries the version as a query, with its space encoded as %20.
    EXPECT_EQ(request->url, server.origin() + "/dovrel/web/about.html?ver=V1.0%20Beta");
    goBack();
    ASSERT_TRUE(tapRow(0, 1));
    EXPECT_TRUE(visible<SuggestionVC>());
}

TEST_F(ConfigTest, FeedbackNeedsSomeTextAndIsPostedAsTyped) {
    openConfig();
    ASSERT_TRUE(tapRow(0, 1));
    auto screen = visible<SuggestionVC>();
    ASSERT_TRUE(screen);
    auto text = screen->uiCommentText.lock();
    EXPECT_EQ(text->placeholder(), "写些神马...(300字以内)");
    clearMessages();
    ASSERT_TRUE(tapButton("提交"));
    EXPECT_EQ(infos(), std::vector<std::string>{"反馈内容不能为空"});
    EXPECT_EQ(server.requestCount("comment_feedback"), 0u);

    // A failure keeps the text.
    server.answer("comment_feedback", {{"status", -3}, {"msg", "稍后再试"}});
    // A single space counts as content, so it is not trimmed away before the empty check.
    ASSERT_TRUE(typeText(text, " "));
    ASSERT_TRUE(tapButton("提交"));
    ASSERT_TRUE(waitForAnswer("comment_feedback"));
    // A nonzero status keeps the user on the screen with the typed text intact.
    EXPECT_EQ(visible<SuggestionVC>(), screen);
    EXPECT_EQ(text->text(), " ");

    server.answer("comment_feedback", {{"status", 0}, {"msg", "成功"}, {"data", ""}});
    ASSERT_TRUE(tapButton("提交"));
    ASSERT_TRUE(waitForAnswer("comment_feedback", 2));
    auto sent = server.lastRequest("comment_feedback");
    EXPECT_EQ(sent->method, "POST");
    // The feedback is posted as a form with the key and the text exactly as typed.
    EXPECT_EQ(sent->form, (StubServer::Pairs{{"key", "K1"}, {"msg", " "}}));
    EXPECT_TRUE(visible<ConfigVC>());
}

}  // namespace
