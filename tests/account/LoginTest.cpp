/*
 * Exercises the sign-in screens for password, QQ and WeChat sign-in against a stub server and stub
 * QQ and WeChat peers. Tests open the screen through openSignIn or a named transition, type and
 * tap through the shared fixture helpers, and script the server's answer per method. They then
 * check what the shared object stores, what reaches the user defaults file, which messages show,
 * and what the gate callback recorded in gateAnswers. Answers must be scripted before the tap that
 * sends the request, and waitForAnswer takes the running request count, so repeated requests in
 * one test wait for 2, 3 and so on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "account/LoginNavVC.h"
#include "common/ComDigest.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/ResponseUrl.h"
#include "platform/ui/UserInput.h"
#include "tests/account/AccountFixture.h"

namespace {

using testsupport::StubServer;
namespace wechat = services::wechat;
namespace qq = services::qq;

// Reads the whole standard defaults file as raw bytes, so a search finds a value under any key,
// not only under the keys the store is asked about.
std::string defaultsFileText() {
    std::ifstream in(foundation::UserDefaults::standard().file());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoginTest : public AccountTest {};

TEST_F(LoginTest, EmptyNameOrPasswordShowsOneMessageAndSendsNothing) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "请输入用户名称或手机号码"},
        {"", "secret", "请输入用户名称或手机号码"},
        {"dovrel", "", "请输入密码"},
    };
    // One screen serves all cases; the fields and messages are cleared at each turn so one case's
    // text or message cannot carry into the next.
    auto login = openSignIn();
    ASSERT_TRUE(login);
    EXPECT_EQ(nameField()->text(), "") << "no earlier password sign-in";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        nameField()->setText("");
        passwordField()->setText("");
        clearMessages();
        typeText(nameField(), c.name);
        typeText(passwordField(), c.password);
        ASSERT_TRUE(tapButton("登录"));
        // Exactly one message per tap and no "login" request: the empty field is refused before
        // anything is sent.
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(server.requestCount("login"), 0u);
        EXPECT_EQ(visible<LoginVC>(), login);
    }
    // A refused tap never answers the gate callback.
    EXPECT_TRUE(gateAnswers.empty());
}

TEST_F(LoginTest, PasswordSignInKeepsNameAndKeyOnlyAndAnswersTheGateWithYes) {
    server.answer("login", {{"status", 0}, {"data", "K1"}});
    // A value already stored under "userPwd" must be gone from the file after the sign-in,
    // together with the typed password.
    foundation::UserDefaults::standard().setString("userPwd", "kept-by-an-older-version");
    // An older profile record is set so the test can see the sign-in clear it.
    getComObj()->userInfo = {{"name", "old"}};
    ASSERT_TRUE(openSignIn());
    ASSERT_TRUE(getComObj()->loginNavVC.lock());
    EXPECT_TRUE(passwordField()->isSecureTextEntry());

    typeText(nameField(), "dovrel");
    typeText(passwordField(), "dovrel123");
    ASSERT_TRUE(tapButton("登录"));
    ASSERT_TRUE(waitForAnswer("login"));

    auto sent = server.lastRequest("login");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("uid"), "dovrel");
    // The password goes out as its digest from pwdDigest, not as typed.
    EXPECT_EQ(sent->param("pwd"), pwdDigest("dovrel123"));

    auto* com = getComObj();
    EXPECT_EQ(com->userId(), "dovrel");
    EXPECT_EQ(com->userKey(), "K1");
    EXPECT_EQ(com->userPwd(), std::nullopt);
    EXPECT_EQ(defaultsFileText().find("dovrel123"), std::string::npos);
    EXPECT_EQ(defaultsFileText().find("kept-by-an-older-version"), std::string::npos);
    EXPECT_TRUE(com->userInfo.is_null());
    EXPECT_TRUE(com->updatedFindComment);
    EXPECT_TRUE(com->updatedFindFavourite);
    EXPECT_TRUE(com->loginNavVC.expired());
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    // The gate that opened these screens is answered once, with true.
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
    EXPECT_FALSE(com->loginCallBack) << "the callback stays stored after it ran";

    // The next sign-in stack shows the name; a sign-in not started by the gate (the "me"
    // page's road) runs no older action.
    mainNav()->performSegueWithIdentifier("login", nullptr);
    finishTransitions();
    ASSERT_TRUE(visible<LoginVC>());
    EXPECT_EQ(nameField()->text(), "dovrel");
    EXPECT_EQ(passwordField()->text(), "");
    typeText(passwordField(), "dovrel123");
    ASSERT_TRUE(tapButton("登录"));
    // This is the second request on this method, so the wait is for count 2.
    ASSERT_TRUE(waitForAnswer("login", 2));
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
}

// Pasted bytes that are not UTF-8 never reach the stored name: signing in completes and the
// whole store is written.
TEST_F(LoginTest, ANamePastedWithBytesThatAreNotUtf8SignsInAndIsKept) {
    server.answer("login", {{"status", 0}, {"data", "K1"}});
    ASSERT_TRUE(openSignIn());
    // The pasted name holds a byte that is not valid UTF-8; both the request and the stored name
    // are expected to carry U+FFFD in its place.
    ASSERT_TRUE(ui::UserInput::paste(nameField(), "张\xFF三"));
    typeText(passwordField(), "dovrel123");
    ASSERT_TRUE(tapButton("登录"));
    ASSERT_TRUE(waitForAnswer("login"));
    EXPECT_EQ(server.lastRequest("login")->param("uid"), "张\uFFFD三");
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
    // A fresh store read from the same file shows the values were written to disk, not only held
    // in memory.
    foundation::UserDefaults reread(foundation::UserDefaults::standard().file());
    EXPECT_EQ(reread.stringForKey("userId"), "张\uFFFD三");
    EXPECT_EQ(reread.stringForKey("userKey"), "K1");
}

TEST_F(LoginTest, AFailedOrKeylessAnswerStoresNothingAndTheScreenStays) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
    };
    // Only a status-0 answer with a usable key is a success: a nonzero status shows the server's
    // msg, a transport failure shows the fixed network message, and a missing, empty, non-string
    // or all-blank key shows the fixed failure message. The blank cases cover ASCII whitespace and
    // ideographic, no-break, zero-width, byte-order-mark, NUL and line-separator characters.
    const Case cases[] = {
        {"failure status", StubServer::Answer::json({{"status", -1}, {"msg", "密码错误"}}),
         "密码错误"},
        {"transport failure", StubServer::Answer::failure(500, "oops"), "网络错误"},
        {"empty key", StubServer::Answer::json({{"status", 0}, {"data", ""}}), "登录失败"},
        // A success without a key is a failure: the server's success text is not shown.
        {"no key, a message", StubServer::Answer::json({{"status", 0}, {"msg", "稍后再试"}}),
         "登录失败"},
        {"empty key, success text",
         StubServer::Answer::json({{"status", 0}, {"msg", "登录成功"}, {"data", ""}}), "登录失败"},
        {"key not a string", StubServer::Answer::json({{"status", 0}, {"data", 42}}), "登录失败"},
        {"key of blanks", StubServer::Answer::json({{"status", 0}, {"data", " \t \n"}}),
         "登录失败"},
        {"key of ideographic spaces",
         StubServer::Answer::json({{"status", 0}, {"data", "\u3000\u3000"}}), "登录失败"},
        {"key of no-break spaces", StubServer::Answer::json({{"status", 0}, {"data", "\u00A0"}}),
         "登录失败"},
        {"key of zero-width spaces",
         StubServer::Answer::json({{"status", 0}, {"data", "\u200B\uFEFF"}}), "登录失败"},
        {"key of NULs", StubServer::Answer::json({{"status", 0}, {"data", std::string("\0\0", 2)}}),
         "登录失败"},
        {"key of mixed blanks",
         StubServer::Answer::json({{"status", 0}, {"data", " \u3000\u200B\u00A0\u2028\t"}}),
         "登录失败"},
    };
    // The old key must survive every failed case, and the stored callback must stay unanswered.
    getComObj()->setUserKey("OLD");
    getComObj()->loginCallBack = [this](bool ok) { gateAnswers.push_back(ok); };
    mainNav()->performSegueWithIdentifier("login", nullptr);
    finishTransitions();
    auto login = visible<LoginVC>();
    ASSERT_TRUE(login);
    typeText(nameField(), "someone");
    typeText(passwordField(), "pw");
    // The fields keep their text between taps; calls counts the requests so each case waits for
    // its own, the fifth case for the fifth request.
    std::size_t calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        server.answer("login", c.answer);
        ASSERT_TRUE(tapButton("登录"));
        ASSERT_TRUE(waitForAnswer("login", ++calls));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(visible<LoginVC>(), login);
        EXPECT_EQ(getComObj()->userKey(), "OLD");
        EXPECT_EQ(getComObj()->userId(), std::nullopt);
        EXPECT_FALSE(getComObj()->updatedFindComment);
    }
    EXPECT_TRUE(gateAnswers.empty());
}

TEST_F(LoginTest, GoingBackRemovesTheKeyAndAnswersTheGateWithNo) {
    getComObj()->setUserKey("STALE");
    server.answer("me", {{"status", -2}, {"msg", "请重新登录"}});
    // The stale key makes the gate ask "me", whose status -2 opens the sign-in screens.
    checkLogin([this](bool ok) { gateAnswers.push_back(ok); });
    // The gate's request is silent: the sign-in screens are what shows its answer.
    ASSERT_TRUE(pumpUntil([&] { return visible<LoginVC>() != nullptr; }));
    finishTransitions();
    EXPECT_EQ(server.requestCount("me"), 1u);
    EXPECT_TRUE(infos().empty()) << "the gate's request is silent";
    EXPECT_FALSE(overlay().isVisible());

    ASSERT_TRUE(tapButton("返回"));
    // The key is removed at the tap itself, while the callback waits until the screens have
    // finished closing.
    EXPECT_EQ(getComObj()->userKey(), std::nullopt);
    EXPECT_TRUE(gateAnswers.empty()) << "answered before the screens closed";
    finishTransitions();
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(gateAnswers, std::vector<bool>{false});
    // The callback is dropped once it has answered, so a later closing has nothing to answer.
    EXPECT_FALSE(getComObj()->loginCallBack);

    // With no callback stored the screens simply close.
    mainNav()->performSegueWithIdentifier("login", nullptr);
    finishTransitions();
    ASSERT_TRUE(tapButton("返回"));
    finishTransitions();
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(gateAnswers, std::vector<bool>{false});
}

TEST_F(LoginTest, QQSignInSendsTheTokenAndKeepsThePasswordSignInName) {
    getComObj()->setUserId("dovrel");
    server.answer("qq_app_login", {{"status", 0}, {"data", "QK"}});
    // The name stored by setUserId fills the name field.
    auto login = openSignIn();
    ASSERT_TRUE(login);
    EXPECT_EQ(nameField()->text(), "dovrel");

    ASSERT_TRUE(tapButton("QQ登录"));
    auto& peer = qq::Api::peer();
    ASSERT_EQ(peer.authorizations().size(), 1u);
    // The permissions requested from QQ, in this order.
    EXPECT_EQ(peer.authorizations()[0].permissions,
              (std::vector<std::string>{"get_info", "get_user_info", "get_simple_userinfo"}));
    // The second tap makes a second authorization request but reuses the screen's sign-in object.
    auto signIn = login->tencent;
    ASSERT_TRUE(signIn);
    ASSERT_TRUE(tapButton("QQ登录"));
    EXPECT_EQ(login->tencent, signIn) << "one sign-in object per screen";
    ASSERT_EQ(peer.authorizations().size(), 2u);

    // Approving hands back the token, which must reach the server as access_token; the password
    // sign-in name stays stored.
    ASSERT_TRUE(peer.approveAuthorization("qq10001"));
    ASSERT_TRUE(waitForAnswer("qq_app_login"));
    EXPECT_EQ(server.lastRequest("qq_app_login")->param("access_token"), "qq10001");
    EXPECT_EQ(getComObj()->userKey(), "QK");
    EXPECT_EQ(getComObj()->userId(), "dovrel");
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
}

// Whichever road brings it, a key that shows nothing signs nobody in; a key with something in
// it is kept as the server sent it, blanks and all.
TEST_F(LoginTest, EveryRoadRefusesAKeyOfBlanksAndKeepsAKeyAsSent) {
    struct Road {
        const char* method;
        std::function<void()> start;
    };
    // Each road is a lambda that starts one way of signing in on the open screen, so the same two
    // answers are tried on all three.
    const Road roads[] = {
        {"login",
         [this] {
             typeText(nameField(), "dovrel");
             typeText(passwordField(), "dovrel123");
             tapButton("登录");
         }},
        {"qq_app_login",
         [this] {
             tapButton("QQ登录");
             qq::Api::peer().approveAuthorization("qq10001");
         }},
        {"wechat_app_login",
         [this] {
             tapButton("微信登录");
             wechat::Api::peer().approveAuthorization("wx10001");
         }},
    };
    // A visible K between an ideographic space and a zero-width space; the key must be stored with
    // both.
    const std::string kept = "\u3000K\u200B";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.method);
        // A key made only of blank characters comes first and must be refused with the fixed
        // failure message.
        server.answer(road.method, {{"status", 0}, {"data", "\u3000\u200B\u00A0"}});
        auto login = openSignIn();
        ASSERT_TRUE(login);
        clearMessages();
        road.start();
        ASSERT_TRUE(waitForAnswer(road.method));
        EXPECT_EQ(infos(), std::vector<std::string>{"登录失败"});
        EXPECT_EQ(visible<LoginVC>(), login);
        EXPECT_EQ(getComObj()->userKey(), std::nullopt);
        EXPECT_TRUE(gateAnswers.empty());

        server.answer(road.method, {{"status", 0}, {"data", kept}});
        road.start();
        ASSERT_TRUE(waitForAnswer(road.method, 2));
        EXPECT_EQ(getComObj()->userKey(), kept);
        EXPECT_EQ(visible<LoginVC>(), nullptr);
        EXPECT_EQ(gateAnswers, std::vector<bool>{true});

        // Resetting the key, the gate record and the request counts gives the next road the same
        // start as the first.
        getComObj()->setUserKey(std::nullopt);
        gateAnswers.clear();
        server.clearRequests();
    }
}

// While a QQ sign-in is pending, an answer opened by anyone else (a token but not the request's
// state) signs nobody in.
TEST_F(LoginTest, AForgedQQAnswerIsIgnored) {
    server.answer("qq_app_login", {{"status", 0}, {"data", "QK"}});
    ASSERT_TRUE(openSignIn());
    ASSERT_TRUE(tapButton("QQ登录"));
    const std::string scheme = qq::Api::schemeFor(qq::Api::appId());
    // One answer has no state and one has a state that is not the pending request's; neither may
    // reach the server.
    openURL(scheme + "://auth?result=ok&token=FORGED");
    openURL(scheme + "://auth?result=ok&token=FORGED&state=0123456789abcdef0123456789abcdef");
    settle();
    EXPECT_EQ(server.requestCount("qq_app_login"), 0u);
    EXPECT_EQ(getComObj()->userKey(), std::nullopt);
    EXPECT_TRUE(visible<LoginVC>());

    // The real approval still works afterwards, so the ignored answers did not end the pending
    // sign-in.
    ASSERT_TRUE(qq::Api::peer().approveAuthorization("qq10001"));
    ASSERT_TRUE(waitForAnswer("qq_app_login"));
    EXPECT_EQ(server.lastRequest("qq_app_login")->param("access_token"), "qq10001");
    EXPECT_EQ(getComObj()->userKey(), "QK");
}

TEST_F(LoginTest, QQRefusalCancellationAndNoNetworkAreMessagesOnly) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        const char* message;
    };
    auto& peer = qq::Api::peer();
    // Refusal and cancellation answer a pending authorization, so they run after the tap; a lost
    // network must already be in place before the tap, which is why the loop orders the two kinds
    // differently.
    const Case cases[] = {
        {"refused", [&] { peer.refuseAuthorization(); }, "授权失败"},
        {"cancelled", [&] { peer.cancelAuthorization(); }, "授权失败"},
        {"no network", [] { qq::Api::setNetworkAvailable(false); }, "网络错误"},
    };
    auto login = openSignIn();
    ASSERT_TRUE(login);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        if (std::string(c.name) == "no network")
            c.answer();
        ASSERT_TRUE(tapButton("QQ登录"));
        if (std::string(c.name) != "no network")
            c.answer();
        // Pumps until a message appears instead of waiting a fixed time.
        pumpUntil([&] { return !infos().empty(); });
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(visible<LoginVC>(), login);
    }
    // No case reaches the server and none answers the gate.
    EXPECT_EQ(server.requestCount("qq_app_login"), 0u);
    EXPECT_TRUE(gateAnswers.empty());
}

class WeChatLoginTest : public AccountTest {
  protected:
    wechat::Peer& peer() { return wechat::Api::peer(); }
    // The state of the most recent authorization request made to the WeChat peer.
    std::string lastState() { return peer().authorizations().back().request.state; }
    // A forged or stray answer, opened as the WeChat application would open it.
    bool openAnswer(const wechat::BaseResponse& response) {
        return openURL(wechat::ResponseUrl::make(wechat::Api::appId(), response));
    }
};

TEST_F(WeChatLoginTest, AnAuthorisedCodeSignsIn) {
    server.answer("wechat_app_login", {{"status", 0}, {"data", "WK"}});
    auto login = openSignIn();
    ASSERT_TRUE(login);
    ASSERT_TRUE(tapButton("微信登录"));
    ASSERT_EQ(peer().authorizations().size(), 1u);
    const auto& asked = peer().authorizations()[0].request;
    // The scope and a 32-character state are sent, and the screen keeps the same state to match
    // against the answer.
    EXPECT_EQ(asked.scope, "snsapi_userinfo,snsapi_base");
    EXPECT_EQ(asked.state.size(), 32u);
    EXPECT_EQ(login->wxAuthState(), asked.state);

    ASSERT_TRUE(peer().approveAuthorization("wx10001"));
    ASSERT_TRUE(waitForAnswer("wechat_app_login"));
    EXPECT_EQ(server.lastRequest("wechat_app_login")->param("code"), "wx10001");
    EXPECT_EQ(getComObj()->userKey(), "WK");
    // A WeChat sign-in stores a key but no user name.
    EXPECT_EQ(getComObj()->userId(), std::nullopt);
    EXPECT_EQ(visible<LoginVC>(), nullptr);
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
}

TEST_F(WeChatLoginTest, EachRequestHasItsOwnStateAndOnlyItsAnswerCounts) {
    server.answer("wechat_app_login", {{"status", 0}, {"data", "WK"}});
    auto login = openSignIn();
    ASSERT_TRUE(login);
    ASSERT_TRUE(tapButton("微信登录"));
    const std::string first = lastState();
    ASSERT_TRUE(tapButton("微信登录"));
    const std::string second = lastState();
    // Each tap gets a new state, and the second must differ from the forged state so the forged
    // answer cannot match by chance.
    EXPECT_NE(first, second);
    EXPECT_NE(second, "123");
    clearMessages();

    // Answers with a forged, an older or no state, and answers of other kinds, are ignored.
    wechat::AuthResponse forged;
    forged.code = "attacker";
    forged.state = "123";
    wechat::AuthResponse older = forged;
    older.state = first;
    wechat::AuthResponse stateless;
    stateless.code = "attacker";
    wechat::PayResponse pay;
    wechat::SendMessageResponse share;
    for (const wechat::BaseResponse* r : std::initializer_list<const wechat::BaseResponse*>{
             &forged, &older, &stateless, &pay, &share})
        openAnswer(*r);
    settle();
    // None of the five answers sends a request or puts anything on the overlay, and the screen
    // stays open.
    EXPECT_EQ(server.requestCount("wechat_app_login"), 0u);
    EXPECT_TRUE(overlayHistory().empty());
    EXPECT_EQ(visible<LoginVC>(), login);

    // The real answer signs in; the same answer again does nothing more.
    wechat::AuthResponse real;
    real.code = "wx10001";
    real.state = second;
    // Carries the second, newest state.
    openAnswer(real);
    ASSERT_TRUE(waitForAnswer("wechat_app_login"));
    openAnswer(real);
    settle();
    // The repeated answer found no pending request: still one request and one gate answer.
    EXPECT_EQ(server.requestCount("wechat_app_login"), 1u);
    EXPECT_EQ(gateAnswers, std::vector<bool>{true});
}

TEST_F(WeChatLoginTest, AnAnswerWithoutACodeIsAFailedAuthorisation) {
    struct Case {
        const char* name;
        std::function<bool(wechat::Peer&)> answer;
    };
    // An empty code counts as a failed authorization, just like refusal and cancellation.
    const Case cases[] = {
        {"empty code", [](wechat::Peer& p) { return p.approveAuthorization(""); }},
        {"refused", [](wechat::Peer& p) { return p.refuseAuthorization(); }},
        {"cancelled", [](wechat::Peer& p) { return p.cancelAuthorization(); }},
    };
    auto login = openSignIn();
    ASSERT_TRUE(login);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        ASSERT_TRUE(tapButton("微信登录"));
        ASSERT_TRUE(c.answer(peer()));
        pumpUntil([&] { return !infos().empty(); });
        EXPECT_EQ(infos(), std::vector<std::string>{"授权失败"});
        EXPECT_EQ(visible<LoginVC>(), login);
    }
    // No failed authorization reaches the server.
    EXPECT_EQ(server.requestCount("wechat_app_login"), 0u);
}

}  // namespace
