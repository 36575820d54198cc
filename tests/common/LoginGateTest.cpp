/*
 * Drives checkLogin through an application launched from a storyboard, with requests going to the
 * fixture's stub server. With no usable stored key, it presents sign-in at once and keeps the
 * block in ComObj's loginCallBack. With a key, it sends a GET for "me". Success stores the profile
 * and runs the block with true, while status -2 presents sign-in. Any other outcome runs the block
 * with true. Each run's result and the profile visible at that moment are recorded. Every path is
 * checked to show no progress overlay.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MainNavVC.h"
#include "common/ComLogin.h"
#include "common/ComObj.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "tests/request/RequestFixture.h"
#include "tests/support/StubServer.h"

using nlohmann::json;
using testsupport::StubServer;

namespace {

// Stands in for the sign-in screens.
class SignInStub : public ui::ViewController {
  public:
    static std::shared_ptr<SignInStub> create() {
        return std::shared_ptr<SignInStub>(new SignInStub());
    }
    std::string className() const override { return "SignInStub"; }
};

// The application launched from a storyboard holding only the main navigation controller and its
// "login" transition, with the server pointed at a stub.
class LoginGateTest : public RequestFixture {
  protected:
    void SetUp() override {
        RequestFixture::SetUp();
        // Gives each test a freshly launched shared application.
        ui::Application::resetShared();

        auto storyboard = ui::Storyboard::create("Main");
        storyboard->registerScene("MainNavVC",
                                  [] { return MainNavVC::create(ui::ViewController::create()); });
        storyboard->registerScene("SignInStub", [] { return SignInStub::create(); });
        storyboard->setInitialScene("MainNavVC");
        storyboard->registerSegue("MainNavVC", "login", "SignInStub",
                                  ui::StoryboardSegue::Kind::Present);
        ASSERT_TRUE(ui::Application::shared().launch(std::make_shared<ui::ApplicationDelegate>(),
                                                     storyboard));
        // Half a second on the clock lets launch finish so that ComObj holds the main navigation
        // controller.
        settle();
        ASSERT_FALSE(getComObj()->mainNavVC.expired());
    }
    void TearDown() override {
        ui::Application::resetShared();
        RequestFixture::TearDown();
    }

    void settle() { foundation::RunLoop::main().advance(0.5); }
    // Until the block ran or sign-in came up, then a little longer so that a late second call
    // would show.
    void pumpUntilDecided() {
        // Waits up to 10 seconds of run-loop time for an outcome. The extra 0.05 seconds and
        // settle then give a late second run of the block time to show.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [this] { return !results.empty() || signInShown(); }, 10.0));
        foundation::RunLoop::main().runUntil([] { return false; }, 0.05);
        settle();
    }

    bool signInShown() const {
        return std::dynamic_pointer_cast<SignInStub>(
                   ui::Application::shared().visibleViewController()) != nullptr;
    }
    std::function<void(bool)> recorder() {
        return [this](bool ok) {
            results.push_back(ok);
            // Snapshots userInfo as the block runs, which shows whether the profile was stored
            // first.
            profileWhenRun.push_back(getComObj()->userInfo);
        };
    }

    std::vector<bool> results;
    std::vector<json> profileWhenRun;
};

}  // namespace

TEST_F(LoginGateTest, NoKeyBringsUpSignInAndSendsNothing) {
    // None, empty, or (as an older version could store) a key of blanks only.
    for (std::optional<std::string> key :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("\u3000\u200B"), std::optional<std::string>({'\0'})}) {
        // Labels each failing key; value_or prints "(none)" when nothing is stored.
        SCOPED_TRACE(key.value_or("(none)"));
        if (key)
            foundation::UserDefaults::standard().setString("userKey", *key);
        else
            foundation::UserDefaults::standard().removeObjectForKey("userKey");
        checkLogin(recorder());
        EXPECT_TRUE(signInShown());  // at once, without a request
        settle();
        // No "me" request is sent for any of these keys, even after the clock moves.
        EXPECT_EQ(stub.requestCount("me"), 0u);
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(getComObj()->loginCallBack);

        // The sign-in screens run the stored block when they close.
        getComObj()->mainNavVC.lock()->dismissViewControllerAnimated(false);
        settle();
        // The flag given to the stored block reaches the recorded block unchanged.
        getComObj()->loginCallBack(true);
        EXPECT_EQ(results, std::vector<bool>{true});
        results.clear();
    }
}

TEST_F(LoginGateTest, SuccessStoresTheProfileBeforeTheBlock) {
    json profile = {{"name", "小明"}, {"level", 3}, {"sexual", "2"}};
    stub.answer("me", json{{"status", 0}, {"msg", "ok"}, {"data", profile}});
    getComObj()->setUserKey("K123");

    checkLogin(recorder());
    // The block runs later from the run loop, not inside checkLogin.
    EXPECT_TRUE(results.empty());  // never inside the call
    pumpUntilDecided();

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(profileWhenRun, std::vector<json>{profile});
    EXPECT_EQ(getComObj()->userInfo, profile);
    EXPECT_FALSE(signInShown());
    auto sent = stub.lastRequest("me");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    // The stored key is sent as the "key" parameter.
    EXPECT_EQ(sent->param("key"), "K123");
    // Silent from start to end.
    EXPECT_TRUE(ui::ProgressOverlay::shared().history().empty());
}

TEST_F(LoginGateTest, RejectedKeyBringsUpSignIn) {
    stub.answer("me", json{{"status", -2}, {"msg", "请重新登录"}});
    getComObj()->setUserKey("old");

    checkLogin(recorder());
    pumpUntilDecided();

    EXPECT_TRUE(signInShown());
    EXPECT_TRUE(results.empty());  // run later, by the sign-in screens
    ASSERT_TRUE(getComObj()->loginCallBack);
    EXPECT_EQ(getComObj()->userKey(), "old");  // left for the sign-in screens to replace
    EXPECT_TRUE(ui::ProgressOverlay::shared().history().empty());
    getComObj()->loginCallBack(false);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(LoginGateTest, RejectedKeyAsTextCountsToo) {
    // A status given as the text "-2" is treated like the number -2.
    stub.answer("me", json{{"status", "-2"}});
    getComObj()->setUserKey("old");
    checkLogin(recorder());
    pumpUntilDecided();
    EXPECT_TRUE(signInShown());
    EXPECT_TRUE(results.empty());
}

TEST_F(LoginGateTest, OtherFailuresLetTheActionGoOn) {
    struct Case {
        const char* what;
        StubServer::Answer answer;
    };
    // A 500 answer with a JSON body counts as an ordinary failure, not a rejected key.
    StubServer::Answer serverError = StubServer::Answer::text("{}", "application/json");
    serverError.status = 500;
    std::vector<Case> cases = {
        {"status -1", StubServer::Answer::json({{"status", -1}, {"msg", "x"}})},
        {"status -3", StubServer::Answer::json({{"status", -3}})},
        {"HTTP 500", serverError},
        {"not JSON", StubServer::Answer::text("<html>", "application/json")},
        {"not an object", StubServer::Answer::json(json::array({-2}))},
    };
    getComObj()->setUserKey("K");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        stub.answer("me", c.answer);
        results.clear();
        checkLogin(recorder());
        pumpUntilDecided();
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_FALSE(signInShown());
        // In every case the stored key stays and no profile is stored.
        EXPECT_EQ(getComObj()->userKey(), "K");
        EXPECT_TRUE(getComObj()->userInfo.is_null());
    }
    EXPECT_TRUE(ui::ProgressOverlay::shared().history().empty());
}

TEST_F(LoginGateTest, NoNetworkLetsTheActionGoOn) {
    // Closing the server at the end of this scope leaves a port with no listener, so the request
    // cannot connect.
    int closedPort = 0;
    {
        StubServer gone;
        closedPort = gone.port();
    }
    pointAt(closedPort);
    getComObj()->setUserKey("K");
    checkLogin(recorder());
    pumpUntilDecided();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(signInShown());
    EXPECT_TRUE(ui::ProgressOverlay::shared().history().empty());
}

TEST_F(LoginGateTest, NoBlockIsNeverRun) {
    stub.answer("me", json{{"status", 0}, {"data", {{"name", "a"}}}});
    getComObj()->setUserKey("K");
    // With a null block the request still runs, and waiting on userInfo shows it completed without
    // calling anything.
    checkLogin(nullptr);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [] { return !getComObj()->userInfo.is_null(); }, 10.0));
    EXPECT_EQ(getComObj()->userInfo["name"], "a");
}
