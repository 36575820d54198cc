/*
 * Tests the QQ sign-in and share client against the simulated QQ peer set up by the shared
 * services fixture. A SignIn built from the app id and a Delegate asks the peer to authorize. The
 * peer's answer comes back as a URL, which the fixture's sink records in incoming and hands to
 * qq::Api::handleOpenURL, but only when runLoop runs the due work. The Delegate writes each
 * callback as a string in events, so a test can compare the whole order of outcomes at once. The
 * later tests show that an answer counts only with the pending authorization's state, and only
 * once.
 */
#include "ServicesFixture.h"

#include "platform/services/qq/SignIn.h"

namespace qq = services::qq;

namespace {

// Answer URLs use the scheme "tencent" followed by this id, as the approval and handler tests
// check.
const char* kQQAppId = "1105207743";

// Records callbacks in arrival order; a token is kept behind an "ok:" prefix so it sits in the
// same vector as the other outcomes.
class Delegate : public qq::SignInDelegate {
  public:
    void signInCompleted(const std::string& accessToken) override {
        events.push_back("ok:" + accessToken);
    }
    // A refusal and a cancellation both arrive here, and only the flag tells them apart.
    void signInFailed(bool cancelled) override {
        events.push_back(cancelled ? "cancelled" : "failed");
    }
    void signInNoNetwork() override { events.push_back("no network"); }
    std::vector<std::string> events;
};

// The peer is expected to record these in the same order, since the approval test compares the
// whole vector.
const std::vector<std::string> kPermissions{"get_info", "get_user_info", "get_simple_userinfo"};

class QQTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The base SetUp runs first, so the SignIn is made against freshly reset libraries and the
        // loop with the manual clock.
        signIn = qq::SignIn::create(kQQAppId, delegate);
    }

    // The fixture holds the delegate's only strong reference, so the freed-delegate test can reset
    // it and watch it expire.
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<qq::SignIn> signIn;

    // Builds a fresh share on each call, with a four-byte preview so the recorded share can be
    // checked by size.
    static qq::SendRequest news() {
        auto item = std::make_shared<qq::NewsObject>();
        item->url = "http://example.test/download.html?from=share";
        item->title = "岚渡网";
        item->previewImageData = {0x89, 'P', 'N', 'G'};
        return qq::SendRequest{item};
    }
};

}  // namespace

TEST_F(QQTest, ApprovedAuthorizationGivesTheDelegateTheToken) {
    ASSERT_TRUE(signIn->authorize(kPermissions));
    ASSERT_EQ(qq::Api::peer().authorizations().size(), 1u);
    EXPECT_EQ(qq::Api::peer().authorizations()[0].permissions, kPermissions);

    ASSERT_TRUE(qq::Api::peer().approveAuthorization("T0k+en/=="));
    // Approving only queues the answer URL: nothing reaches the delegate until runLoop delivers
    // it.
    EXPECT_TRUE(delegate->events.empty());
    runLoop();
    ASSERT_EQ(incoming.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the URL begins with
    // the app's scheme.
    EXPECT_EQ(incoming[0].rfind("tencent1105207743://", 0), 0u);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"ok:T0k+en/=="});
    EXPECT_EQ(signIn->accessToken(), "T0k+en/==");
}

TEST_F(QQTest, RefusalAndCancellationReachTheDelegateAsFailures) {
    // Each authorization is answered and delivered before the next one starts, so events lists the
    // outcomes in order, and neither leaves a token behind.
    ASSERT_TRUE(signIn->authorize(kPermissions));
    ASSERT_TRUE(qq::Api::peer().refuseAuthorization());
    runLoop();
    ASSERT_TRUE(signIn->authorize(kPermissions));
    ASSERT_TRUE(qq::Api::peer().cancelAuthorization());
    runLoop();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"failed", "cancelled"}));
    EXPECT_EQ(signIn->accessToken(), "");
}

TEST_F(QQTest, NoNetworkOrNoQQApplicationIsToldFromTheLoop) {
    // Both problems are known when authorize is called, yet it still returns true; they reach the
    // delegate only through the loop, in request order.
    qq::Api::setNetworkAvailable(false);
    ASSERT_TRUE(signIn->authorize(kPermissions));
    qq::Api::setNetworkAvailable(true);
    qq::Api::peer().setInstalled(false);
    ASSERT_TRUE(signIn->authorize(kPermissions));
    EXPECT_TRUE(delegate->events.empty());
    runLoop();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"no network", "failed"}));
    // Neither request got as far as the peer.
    EXPECT_TRUE(qq::Api::peer().authorizations().empty());
}

TEST_F(QQTest, FreedDelegateOrSignInGetsNothing) {
    ASSERT_TRUE(signIn->authorize(kPermissions));
    ASSERT_TRUE(qq::Api::peer().approveAuthorization("T"));
    // The approval was queued while the delegate was alive; once it is freed, delivering that
    // approval must not keep the delegate alive.
    std::weak_ptr<Delegate> watch = delegate;
    delegate.reset();
    runLoop();
    EXPECT_TRUE(watch.expired());

    auto other = std::make_shared<Delegate>();
    auto second = qq::SignIn::create(kQQAppId, other);
    ASSERT_TRUE(second->authorize(kPermissions));
    ASSERT_TRUE(qq::Api::peer().approveAuthorization("T2"));
    // This time the SignIn is freed and its delegate stays alive, and that delegate must hear
    // nothing of the queued approval.
    second.reset();
    runLoop();
    EXPECT_TRUE(other->events.empty());
}

TEST_F(QQTest, SharesGoToQQOrQZoneWithTheFlagAsSent) {
    auto toQQ = news();
    EXPECT_EQ(qq::Api::sendToQQ(toQQ), qq::kSendOk);
    auto toZone = news();
    toZone.content->controlFlag = qq::kControlShareToZone;  // set after the request was made
    EXPECT_EQ(qq::Api::sendToQZone(toZone), qq::kSendOk);

    const auto& shares = qq::Api::peer().shares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_FALSE(shares[0].toZone);
    // The request sent to QQ keeps the default flag.
    EXPECT_EQ(shares[0].news.controlFlag, qq::kControlNone);
    EXPECT_TRUE(shares[1].toZone);
    EXPECT_EQ(shares[1].news.controlFlag, qq::kControlShareToZone);
    EXPECT_EQ(shares[1].news.previewImageData.size(), 4u);

    // Two shares are recorded, but the one succeed answer yields a single incoming URL after the
    // loop.
    ASSERT_TRUE(qq::Api::peer().succeedShare());
    EXPECT_FALSE(qq::Api::peer().failShare());  // answered already
    runLoop();
    ASSERT_EQ(incoming.size(), 1u);
    // Unlike an authorization answer, a share answer is still accepted when handed over a second
    // time, after the sink already passed it on.
    EXPECT_TRUE(qq::Api::handleOpenURL(incoming[0]));
}

TEST_F(QQTest, SharesFailAtOnceWithoutQQApplicationOrContent) {
    qq::Api::peer().setInstalled(false);
    // Both checks fail before anything is sent, so the peer records no share.
    EXPECT_EQ(qq::Api::sendToQQ(news()), qq::kSendNotInstalled);
    EXPECT_EQ(qq::Api::sendToQZone(news()), qq::kSendNotInstalled);
    qq::Api::peer().setInstalled(true);
    EXPECT_EQ(qq::Api::sendToQQ(qq::SendRequest{}), qq::kSendNoContent);
    EXPECT_TRUE(qq::Api::peer().shares().empty());
}

TEST_F(ServicesTest, QQSharesNeedARegisteredApplication) {
    // This uses the base fixture, so no SignIn::create has run, and both a send and an answer in
    // the QQ scheme are refused.
    EXPECT_EQ(qq::Api::sendToQQ(qq::SendRequest{std::make_shared<qq::NewsObject>()}),
              qq::kSendNotRegistered);
    EXPECT_FALSE(qq::Api::handleOpenURL("tencent1105207743://auth?result=ok&token=T"));
}

TEST_F(QQTest, HandlerActsOnlyOnAnswersOfItsOwnScheme) {
    ASSERT_TRUE(signIn->authorize(kPermissions));
    for (const char* url :
         {"tencent999://auth?result=ok&token=T", "wx7d1c5e0b93a2f846://auth?error=0&code=C",
          "dovrelapp201512://safepay?status=completed", "tencent1105207743://auth",
          "tencent1105207743://auth?result=maybe", "tencent1105207743://other?result=ok"}) {
        // The cases are other schemes, another QQ id, a missing query, an unknown result and an
        // unknown path; none of them reaches the delegate.
        EXPECT_FALSE(qq::Api::handleOpenURL(url)) << url;
    }
    EXPECT_TRUE(delegate->events.empty());
    // An approval without a token is no sign-in.
    const std::string state = qq::Api::peer().authorizations().back().state;
    // The scheme matches regardless of case, and the pending state makes the URL count. Called
    // directly, the handler tells the delegate at once, with no runLoop.
    EXPECT_TRUE(qq::Api::handleOpenURL("TENCENT1105207743://auth?result=ok&state=" + state));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed"});
}

// Only the answer that carries back the pending request's state counts: anyone can open a URL
// of the QQ scheme, and a forged approval must not sign the user in.
TEST_F(QQTest, AnAnswerCountsOnlyWithThePendingRequestsState) {
    ASSERT_TRUE(signIn->authorize(kPermissions));
    const std::string older = qq::Api::peer().authorizations().back().state;
    // The second authorize replaces the pending state, so the first state no longer counts.
    ASSERT_TRUE(signIn->authorize(kPermissions));
    const std::string pending = qq::Api::peer().authorizations().back().state;
    // A 32-character state, so a copy missing its first character appears among the forgeries
    // below.
    EXPECT_EQ(pending.size(), 32u);
    EXPECT_NE(pending, older);

    const std::string answer = "tencent1105207743://auth?result=ok&token=FORGED";
    for (const std::string& url :
         std::vector<std::string>{answer, answer + "&state=", answer + "&state=" + older,
                                  answer + "&state=" + pending.substr(1),
                                  std::string("tencent1105207743://auth?result=cancelled")}) {
        // The cases are no state, an empty state, the older request's state, a shortened state and
        // a cancellation without any state.
        EXPECT_FALSE(qq::Api::handleOpenURL(url)) << url;
    }
    EXPECT_TRUE(delegate->events.empty());

    // The real answer still goes through, once.
    ASSERT_TRUE(qq::Api::peer().approveAuthorization("REAL"));
    runLoop();
    EXPECT_EQ(incoming.back(), "tencent1105207743://auth?result=ok&token=REAL&state=" + pending);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"ok:REAL"});
    // Handling the answer uses up its state, so the same URL offered again is refused.
    EXPECT_FALSE(qq::Api::handleOpenURL(incoming.back())) << "a replay";
    EXPECT_EQ(delegate->events.size(), 1u);
}
