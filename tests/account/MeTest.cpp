/*
 * Checks the "me" tab: how it asks for sign-in when no key is stored, how it fetches and shows the
 * profile header, how rejected or failed profile requests are handled, and where its rows and
 * buttons lead. MeTest reaches the page through mainTab at index kMeTab, builds profile records
 * whose avatar URL points at the stub server, and offers helpers that sign in with a password,
 * wait for a name in the header and scan the overlay history. The tests tell apart the gate's
 * silent "me" request and the page's own, which shows the status overlay and messages; a failed
 * gate request is followed by the page's own, so one visit can send two.
 */
#include <gtest/gtest.h>

#include "common/ComDefine.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;
// Index of the "me" page among the tab controller's view controllers.
constexpr std::size_t kMeTab = 2;

std::string redPng() {
    // A 2×2 image with all four pixels set, returned as PNG bytes for the stub avatar answer; the
    // header test expects its first pixel to read back as rgba(1, 0, 0, 1).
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
        // The avatar URL is on the stub server, so scripting "avatar.png" serves the header image.
        return {{"img", server.origin() + "/avatar.png"}, {"name", name}, {"level", level}};
    }
    void signInWithPassword() {
        typeText(nameField(), "dovrel");
        typeText(passwordField(), "dovrel123");
        ASSERT_TRUE(tapButton("登录"));
    }
    // The gate's request is silent: the header is what shows its answer.
    bool waitForName(const std::string& name) {
        // Pumps until the header's name label shows name, then completes any transition still
        // running.
        bool shown = pumpUntil([&] { return me()->uiUserId.lock()->text() == name; });
        finishTransitions();
        return shown;
    }
    bool showedStatus() const {
        // True when any overlay event so far was a status display.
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
    // No key means no "me" request; inLoginCheck marks the pending check.
    EXPECT_EQ(server.requestCount("me"), 0u);
    EXPECT_TRUE(me()->inLoginCheck);

    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    // Going back returns to tab 0 and ends the check.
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
    // Level 3 is shown as "Lv3".
    EXPECT_EQ(page->uiLevel.lock()->text(), "Lv3");
    EXPECT_EQ(getComObj()->userInfo["name"], "小明");
    auto avatar = page->uiUserImg.lock();
    ASSERT_TRUE(pumpUntil([&] { return avatar->image() != nullptr; }));
    EXPECT_EQ(avatar->image()->pixelAt(0, 0), gfx::Color::rgba(1, 0, 0, 1));
    // The avatar is drawn as a circle: corner radius half its width, clipped, with a border of 2.
    EXPECT_EQ(avatar->layer().cornerRadius, avatar->frame().size.width / 2);
    EXPECT_TRUE(avatar->layer().masksToBounds);
    EXPECT_EQ(avatar->layer().borderWidth, 2.0);
}

TEST_F(MeTest, WithAKeyEveryAppearanceRefreshesTheHeaderSilently) {
    getComObj()->setUserKey("K1");
    // answerOnce serves the first request; later requests get the second record, which has no
    // "img". The first record sends its level as the string "3" and still shows Lv3.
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
    // Two visits, two requests: a gate request that succeeds brings no second request from the
    // page.
    EXPECT_EQ(server.requestCount("me"), 2u);
    EXPECT_EQ(me()->uiLevel.lock()->text(), "Lv4");
    EXPECT_EQ(avatar->image(), picture);
    // A stored key needs no sign-in.
    EXPECT_EQ(server.requestCount("login"), 0u);
}

TEST_F(MeTest, ARejectedKeyOnThePagesOwnRequestRemovesItBeforeSignIn) {
    // The gate's request fails otherwise (the page goes on), the page's own is rejected.
    auto rejectOnThePage = [this] {
        getComObj()->setUserKey("K1");
        // The first "me" answer goes to the gate and fails with status -1; every later one rejects
        // the key with -2, so one tap sends two requests.
        server.answerOnce("me", StubServer::Answer::json({{"status", -1}, {"msg", "忙"}}));
        server.answer("me", {{"status", -2}, {"msg", "请重新登录"}});
        ASSERT_TRUE(tapTab(kMeTab));
        ASSERT_TRUE(waitForAnswer("me", 2));
        EXPECT_TRUE(showedInfo("请重新登录"));
        EXPECT_EQ(getComObj()->userKey(), std::nullopt);
        ASSERT_TRUE(visible<LoginVC>());
        EXPECT_TRUE(me()->inLoginCheck);
    };
    // Nothing may rest on a second sign-in presentation refused while the first closes.
    auto noRefusedPresentation = [this] {
        // Scans every log line for a refused presentation.
        for (const auto& line : log().lines())
            EXPECT_EQ(line.find("already presenting"), std::string::npos) << line;
    };

    // Going back leaves the user signed out on the first tab, asked nothing more.
    rejectOnThePage();
    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    settle();
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(mainTab()->selectedIndex(), 0u);
    EXPECT_FALSE(me()->inLoginCheck);
    EXPECT_FALSE(getComObj()->loginCallBack);
    // Going back sends no further request.
    EXPECT_EQ(server.requestCount("me"), 2u);
    noRefusedPresentation();

    // Signing in instead shows the new user's profile on the page.
    server.clearRequests();
    rejectOnThePage();
    server.answer("login", {{"status", 0}, {"data", "K2"}});
    // Scripted after the rejection, so only the requests after this sign-in get the new profile,
    // asked with key K2.
    server.answer("me", {{"status", 0}, {"data", profile("小红", 2)}});
    signInWithPassword();
    ASSERT_TRUE(waitForAnswer("login"));
    ASSERT_TRUE(waitForName("小红"));
    EXPECT_EQ(mainTab()->selectedIndex(), kMeTab);
    EXPECT_EQ(server.lastRequest("me")->param("key"), "K2");
    EXPECT_FALSE(me()->inLoginCheck);
    noRefusedPresentation();
}

// A profile nested past any sane depth is no answer: "网络错误", on this visit and the next.
TEST_F(MeTest, AProfileNestedTooDeepIsAFailedCallEveryTime) {
    getComObj()->setUserKey("K1");
    // 100000 opening and 100000 closing brackets, 200000 characters of nesting inside an otherwise
    // well-formed answer.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    server.answer(
        "me", StubServer::Answer::text(R"({"status":0,"data":)" + deep + "}", "application/json"));
    for (std::size_t visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        clearMessages();
        ASSERT_TRUE(tapTab(0));
        ASSERT_TRUE(tapTab(kMeTab));
        // Each visit sends the gate's request and then the page's own, both failing, so visit 1
        // waits for 2 and visit 2 for 4.
        ASSERT_TRUE(waitForAnswer("me", 2 * visit));
        EXPECT_EQ(infos(), std::vector<std::string>{"网络错误"});
        // The too-deep answer leaves no profile, keeps the key and stays on the tab.
        EXPECT_TRUE(getComObj()->userInfo.is_null());
        EXPECT_EQ(getComObj()->userKey(), "K1");
        EXPECT_EQ(mainTab()->selectedIndex(), kMeTab);
    }
}

TEST_F(MeTest, AFailedPageRequestShowsTheMessageAndKeepsTheHeader) {
    getComObj()->setUserKey("K1");
    // Status 503 on every request; the key stays and the header stays empty.
    server.answer("me", StubServer::Answer::failure(503));
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForAnswer("me", 2));
    EXPECT_TRUE(showedInfo("网络错误"));
    EXPECT_EQ(getComObj()->userKey(), "K1");
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(me()->uiUserId.lock()->text(), "");
}

// Each control performs its own transition by name on the tab controller, so that the screen is
// pushed above the tabs: every transition of the tab controller is pointed at a probe screen that
// carries the transition's name.
TEST_F(MeTest, RowsAndButtonsPerformTheirTransitionsAboveTheTabs) {
    getComObj()->setUserKey("K1");
    server.answer("me", {{"status", 0}, {"data", profile("小明", 3)}});
    struct Case {
        const char* control;
        std::function<bool()> act;
        std::optional<std::string> transition;  // none: nothing opens
    };
    // Declared before the row lambdas, which capture it by reference, so they use the table
    // assigned once the page is shown.
    std::shared_ptr<ui::TableView> table;
    auto button = [this](const char* title) { return [this, title] { return tapButton(title); }; };
    auto row = [&](int index) { return [this, &table, index] { return selectRow(table, index); }; };
    // Rows 0, 2 and 6 open nothing; row 7 is checked separately below.
    const Case cases[] = {
        {"设置", button("设置"), "config"},      {"待付款", button("待付款"), "waitpay"},
        {"电子票", button("电子票"), "eticket"}, {"优惠券", button("优惠券"), "myticket"},
        {"row 0", row(0), std::nullopt},         {"row 1", row(1), "myorder"},
        {"row 2", row(2), std::nullopt},         {"row 3", row(3), "myaccount"},
        {"row 4", row(4), "myfavourite"},        {"row 5", row(5), "myaddress"},
        {"row 6", row(6), std::nullopt},
    };
    auto board = ui::Application::shared().storyboard();
    // Each named transition of MainTabVC is pointed at a probe screen titled with that name and
    // pushed onto the main navigation stack.
    for (const Case& c : cases) {
        if (!c.transition)
            continue;
        const std::string scene = "Probe:" + *c.transition;
        board->registerScene(scene, [name = *c.transition] {
            auto probe = ui::ViewController::create();
            probe->setTitle(name);
            return probe;
        });
        board->registerSegue("MainTabVC", *c.transition, scene, ui::StoryboardSegue::Kind::Push);
    }
    ASSERT_TRUE(tapTab(kMeTab));
    ASSERT_TRUE(waitForName("小明"));
    table = me()->tableView();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Compared with the depth before the tap: either one more screen, titled with the
        // transition's name, or no change.
        const std::size_t depth = mainNav()->viewControllers().size();
        ASSERT_TRUE(c.act());
        finishTransitions();
        const auto& stack = mainNav()->viewControllers();
        if (c.transition) {
            ASSERT_EQ(stack.size(), depth + 1);
            EXPECT_EQ(stack.back()->title(), *c.transition);
            goBack();
        } else {
            EXPECT_EQ(stack.size(), depth);
        }
        // Every tap also leaves no row selected.
        EXPECT_FALSE(table->indexPathForSelectedRow());
    }
    // No case so far opens a URL.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    // Row 7 opens the service phone through the telprompt scheme.
    ASSERT_TRUE(selectRow(table, 7));
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              std::vector<std::string>{std::string("telprompt://") + def::kServicePhone});
}

}  // namespace
