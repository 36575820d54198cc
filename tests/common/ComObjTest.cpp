/*
 * Checks the shared common object: its HTTP client, the sign-in values it keeps in the user
 * defaults, and the controllers it holds. The fixture points the user defaults at a temporary
 * folder, resets the settings and the main run loop, and makes the object anew, so each test
 * starts with no stored values. relaunch re-creates the object and reopens the defaults from the
 * same folder to imitate a new start.
 */
#include "common/ComObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ComDefine.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

using foundation::UserDefaults;

namespace {

class ComObjTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UserDefaults::resetStandard(folder.path());
        foundation::Settings::reset();
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        resetComObj();
    }
    void TearDown() override {
        resetComObj();
        foundation::RunLoop::resetMain();
        foundation::Settings::reset();
    }
    // A new launch: the stored values are read back from the file, the object made anew.
    void relaunch() {
        resetComObj();
        // Reopening from the same folder reads back what the last object wrote.
        UserDefaults::resetStandard(folder.path());
    }

    // Holds the defaults file for the lifetime of the test.
    testsupport::TempFolder folder;
};

TEST_F(ComObjTest, StartsEmptyWithAClientOnTheServerAddress) {
    ComObj* c = getComObj();
    // getComObj returns the same object until resetComObj is called.
    EXPECT_EQ(c, getComObj());
    ASSERT_TRUE(c->reqObj);
    EXPECT_EQ(c->reqObj->baseAddress(), "http://127.0.0.1:11227/dovrel/servapi/");
    auto types = c->reqObj->responseParser().acceptableContentTypes();
    // The client's parser also accepts JSON under each of these content types.
    for (auto* type : {"application/json", "text/html", "text/plain", "application/xml"})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_FALSE(c->userId() || c->userPwd() || c->userKey());
    EXPECT_FALSE(c->isLogin());
    EXPECT_TRUE(c->userInfo.is_null());
    EXPECT_FALSE(c->curFind);
    EXPECT_FALSE(c->curMovieDate);
    EXPECT_FALSE(c->updatedFindFavourite || c->updatedFindComment || c->updatedAccount);
    EXPECT_FALSE(c->loginCallBack);
}

TEST_F(ComObjTest, ServerAddressComesFromTheSettings) {
    foundation::Settings::shared().set(def::kSettingServerPort, "4321");
    // The object reads the port when it is made, so it must be made anew after the setting
    // changes.
    resetComObj();
    EXPECT_EQ(getComObj()->reqObj->baseAddress(), "http://127.0.0.1:4321/dovrel/servapi/");
}

// An empty string or no value removes the entry rather than storing it, and with no key the user
// is not signed in.
TEST_F(ComObjTest, EmptyOrNoneRemovesTheStoredValue) {
    ComObj* c = getComObj();
    c->setUserKey("K");
    EXPECT_TRUE(c->isLogin());
    c->setUserKey("");
    EXPECT_EQ(c->userKey(), std::nullopt);
    EXPECT_FALSE(c->isLogin());
    EXPECT_EQ(UserDefaults::standard().stringForKey("userKey"), std::nullopt);
    c->setUserId("alice");
    c->setUserId(std::nullopt);
    EXPECT_EQ(UserDefaults::standard().stringForKey("userId"), std::nullopt);
}

// A key of nothing but blanks of any kind is no key: it is not stored, and one an older version
// stored reads as none.
TEST_F(ComObjTest, AKeyOfBlanksIsNone) {
    ComObj* c = getComObj();
    // Each blank is also written straight into the defaults to check that it reads back as no key.
    for (const std::string& blank : std::vector<std::string>{
             " \t", "\u3000", "\u00A0", "\u200B", std::string(1, '\0'), "\u2028\uFEFF\u3000"}) {
        SCOPED_TRACE(blank);
        c->setUserKey("K");
        c->setUserKey(blank);
        EXPECT_EQ(UserDefaults::standard().stringForKey("userKey"), std::nullopt);
        UserDefaults::standard().setString("userKey", blank);
        EXPECT_EQ(c->userKey(), std::nullopt);
        EXPECT_FALSE(c->isLogin());
    }
    // A key that has content beside blanks is kept unchanged, leading blank included.
    c->setUserKey("\u3000K");
    EXPECT_EQ(c->userKey(), "\u3000K") << "kept as given";
    EXPECT_TRUE(c->isLogin());
}

// The old entry is written before the object is made. After that, no password is kept either in
// memory or in the defaults.
TEST_F(ComObjTest, PasswordIsNeverStoredAndAnOldEntryIsCleaned) {
    UserDefaults::standard().setString("userPwd", "typed-by-an-older-version");
    ComObj* c = getComObj();
    c->setUserPwd("secret");
    EXPECT_EQ(c->userPwd(), std::nullopt);
    EXPECT_EQ(UserDefaults::standard().stringForKey("userPwd"), std::nullopt);
    relaunch();
    EXPECT_EQ(getComObj()->userPwd(), std::nullopt);
}

TEST_F(ComObjTest, SignInValuesOutliveARelaunchAndSignOutKeepsTheName) {
    getComObj()->setUserId("alice");
    getComObj()->setUserKey("K1");
    getComObj()->userInfo = {{"nickname", "A"}};
    relaunch();
    ComObj* c = getComObj();
    EXPECT_EQ(c->userId(), "alice");
    EXPECT_EQ(c->userKey(), "K1");
    EXPECT_TRUE(c->isLogin());
    // userInfo lives only in the object, so a relaunch clears it.
    EXPECT_TRUE(c->userInfo.is_null());  // only the defaults survive

    // Removing the key and the password signs out but leaves the user id stored.
    c->setUserKey(std::nullopt);
    c->setUserPwd(std::nullopt);
    relaunch();
    EXPECT_EQ(getComObj()->userId(), "alice");
    EXPECT_FALSE(getComObj()->isLogin());
}

TEST_F(ComObjTest, ControllersAreNotKeptAlive) {
    auto owner = std::make_shared<int>(0);
    // An aliasing pointer with a null target shares the owner's count, so the weak field expires
    // exactly when the owner is released.
    getComObj()->mainTabVC = std::shared_ptr<MainTabVC>(owner, nullptr);
    EXPECT_FALSE(getComObj()->mainTabVC.expired());
    owner.reset();
    EXPECT_TRUE(getComObj()->mainTabVC.expired());
}

TEST_F(ComObjTest, AnswerLabelledHtmlIsReadAsJson) {
    testsupport::StubServer stub;
    // The client is pointed at the stub's port and then made anew.
    foundation::Settings::shared().set(def::kSettingServerPort, std::to_string(stub.port()));
    resetComObj();
    stub.answer("content_menu",
                testsupport::StubServer::Answer::text(R"([{"item":"电影|1"}])", "text/html"));
    nlohmann::json menu;
    bool failed = false;
    getComObj()->reqObj->GET(
        "content_menu", {}, [&](nlohmann::json& answer) { menu = answer; },
        [&](const net::HttpError&) { failed = true; });
    ASSERT_TRUE(
        foundation::RunLoop::main().runUntil([&] { return failed || !menu.is_null(); }, 10.0));
    EXPECT_FALSE(failed);
    EXPECT_EQ(menu[0]["item"], "电影|1");
}

}  // namespace
