#include <gtest/gtest.h>

#include "common/ComDefine.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;
constexpr std::size_t kMeTab = 2;

std::string redPng() {
    auto image = gfx::Image::create(2, 2);
    for (int i = 0; i < 4; ++i)
        image->data()[i] = 0xFFFF0000;
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

class MeTest : public AccountTest {
  protected:
    std::shared_ptr<MeVC> me() const {
        return std::dynamic_pointer_cast<MeVC>(mainTab()->viewControllers()[kMeTab]);
    }
    nlohmann::json profile(const std::string& name, const nlohmann::json& level) const {
        return {{"img", server.origin() + "/avatar.png"}, {"name", name}, {"level", level}};
    }
    void signInWithPassword() {
        typeText(nameField(), "dovrel");
        typeText(passwordField(), "dovrel123");
        ASSERT_TRUE(tapButton("登录"));
    }
    // The gate's request is silent: the header is what shows its answer.
    bool waitForName(const std::string& name) {
        bool shown = pumpUntil([&] { return me()->uiUserId.lock()->text() == name; });
        finishTransitions();
        return shown;
    }
    bool showedStatus() const {
        for (const auto& e : overlayHistory()) {
            if (e.kind == Kind::Status)
                return true;
        }
        return false;
    }
};

TEST_F(MeTest, WithoutAKeyTheTabAsksForSignInAndGoingBackLeavesItForTheFirstTab) {
    ASSERT_TRUE(tapTab(kMeTab));
    finishTransitions();
    ASSERT_TRUE(visible<LoginVC>());
    EXPECT_EQ(server.requestCount("me"), 0u);
    EXPECT_TRUE(me()->inLoginCheck);

    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(mainTab()->selectedIndex(), 0u);
    EXPECT_FALSE(me()->inLoginCheck);
    EXPECT_EQ(server.requestCount("me"), 0u);
}

TEST_F(MeTest, SigningInFetchesTheProfileOnceWithTheOverlayAndFillsTheHeader) {
    server.answer("login", {{"status", 0}, {"data", "K1"}});
    server.answer("me", {{"status", 0}, {"data", profile("小明", 3)}});
    server.answer("avatar.png", StubServer::Answer::text(redPng(), "image/png"));
    ASSERT_TRUE(tapTab(kMeTab));
    finishTransitions();
    ASSERT_TRUE(visible<LoginVC>());
    overlay().clearHistory();
    signInWithPassword();
    ASSERT_TRUE(waitForAnswer("login"));
    ASSERT_TRUE(waitForAnswer("me"));
    settle();

    // The page came into view again while the gate's block was pending: no second check.
    EXPECT_EQ(server.requestCount("me"), 1u);
    EXPECT_EQ(server.lastRequest("me")->param("key"), "K1");
    EXPECT_TRUE(showedStatus()) << "the page's own request shows the overlay";
    EXPECT_EQ(mainTab()->selectedIndex(), kMeTab);
    auto page = me();
    EXPECT_FALSE(page->inLoginCheck);
    EXPECT_EQ(page->uiUserId.lock()->text(), "小明");
    EXPECT_EQ(page->uiLevel.lock()->text(), "Lv3");
    EXPECT_EQ(getComObj()->userInfo["name"], "小明");
    auto avatar = page->uiUserImg.lock();
    ASSERT_TRUE(pumpUntil([&] { return avatar->image() != nullptr; }));
    EXPECT_EQ(avatar->image()->pixelAt(0, 0), gfx::Color::rgba(1, 0, 0, 1));
    EXPECT_EQ(avatar->layer().cornerRadius, avatar->frame().size.width / 2);
    EXPECT_TRUE(avatar->layer().masksToBounds);
    EXPECT_EQ(avatar->layer().borderWidth, 2.0);
}

TEST_F(MeTest, WithAKeyEveryAppearanceRefreshesTheHeaderSilently) {
    getComObj()->setUserKey("K1");
    server.answerOnce("me",
                      StubServer::Answer::json({{"status", 0}, {"data", profile("小明", "3")}}));
    server.answer("me", {{"status", 0}, {"data", {{"name", "大明"}, {"level", 4}}}});
    server.answer("avatar.png", StubServer::Answer::text(redPng(), "image/png"));
    overlay().clearHistory();
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForName("小明"));
    EXPECT_FALSE(showedStatus()) << "the gate's request is silent";
    EXPECT_EQ(me()->uiLevel.lock()->text(), "Lv3");
    auto avatar = me()->uiUserImg.lock();
    ASSERT_TRUE(pumpUntil([&] { return avatar->image() != nullptr; }));
    auto picture = avatar->image();

    // Back on the tab after a change on the server: the new name; a record without "img"
    // leaves the avatar alone.
    ASSERT_TRUE(tapTab(0));
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForName("大明"));
    EXPECT_EQ(server.requestCount("me"), 2u);
    EXPECT_EQ(me()->uiLevel.lock()->text(), "Lv4");
    EXPECT_EQ(avatar->image(), picture);
    EXPECT_EQ(server.requestCount("login"), 0u);
}

TEST_F(MeTest, ARejectedKeyOnThePagesOwnRequestRemovesItBeforeSignIn) {
    getComObj()->setUserKey("K1");
    // The gate's request fails otherwise (the page goes on), the page's own is rejected.
    server.answerOnce("me", StubServer::Answer::json({{"status", -1}, {"msg", "忙"}}));
    server.answer("me", {{"status", -2}, {"msg", "请重新登录"}});
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForAnswer("me", 2));
    EXPECT_TRUE(showedInfo("请重新登录"));
    EXPECT_EQ(getComObj()->userKey(), std::nullopt);
    ASSERT_TRUE(visible<LoginVC>());
    EXPECT_FALSE(getComObj()->loginCallBack) << "no callback for this road";
}

TEST_F(MeTest, AFailedPageRequestShowsTheMessageAndKeepsTheHeader) {
    getComObj()->setUserKey("K1");
    StubServer::Answer down;
    down.status = 503;
    server.answer("me", down);
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForAnswer("me", 2));
    EXPECT_TRUE(showedInfo("网络错误"));
    EXPECT_EQ(getComObj()->userKey(), "K1");
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(me()->uiUserId.lock()->text(), "");
}

TEST_F(MeTest, RowsAndButtonsOpenTheirScreensAboveTheTabs) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", profile("小明", 3)}});
    // The lists these screens fetch, empty.
    for (const char* method : {"order_list", "code_list", "ticket0", "addr_list"})
        server.answer(method, {{"status", 0}, {"data", nlohmann::json::array()}});
    auto board = ui::Application::shared().storyboard();
    const std::vector<std::pair<std::string, std::string>> scenes{
        {"ConfigVC", "设置"},       {"WaitPayVC", "待付款"},  {"eTicketVC", "电子票"},
        {"MyTicketVC", "优惠券"},   {"MyOrderVC", "row 1"},   {"MyAccountVC", "row 3"},
        {"MyFavouriteVC", "row 4"}, {"MyAddressVC", "row 5"},
    };
    for (const auto& [scene, how] : scenes) {
        if (!board->hasScene(scene))
            board->registerScene(scene, [] { return ui::ViewController::create(); });
    }
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForName("小明"));
    auto table = me()->tableView();

    auto opens = [&](const std::function<bool()>& act) {
        const std::size_t depth = mainNav()->viewControllers().size();
        if (!act())
            return false;
        finishTransitions();
        bool pushed = mainNav()->viewControllers().size() == depth + 1;
        // The screen's first request ends before the user goes back and on.
        pumpUntil([&] { return overlay().kind() != ui::ProgressOverlay::Kind::Status; });
        if (pushed)
            goBack();
        return pushed;
    };
    for (const char* title : {"设置", "待付款", "电子票", "优惠券"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(opens([&] { return tapButton(title); }));
    }
    for (int row : {1, 3, 4, 5}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(opens([&] { return selectRow(table, row); }));
        EXPECT_FALSE(table->indexPathForSelectedRow());
    }
    for (int row : {0, 2, 6}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(opens([&] { return selectRow(table, row); }));
        EXPECT_FALSE(table->indexPathForSelectedRow());
    }
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    ASSERT_TRUE(selectRow(table, 7));
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              std::vector<std::string>{std::string("telprompt://") + def::kServicePhone});
}

}  // namespace
