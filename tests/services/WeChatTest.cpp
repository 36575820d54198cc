/*
 * Tests the WeChat client library against its simulated peer: registration, then authorization,
 * payment and share requests, and how answer URLs become responses. WeChatTest registers the app
 * id and points the fixture's wechatReceiver at its own Receiver, so answer URLs offered by the
 * sink reach it once runLoop delivers them. Receiver flattens each BaseResponse into a Received,
 * copying the auth or pay fields only for a response of that kind. Tests that call handleOpenURL
 * directly pass a receiver themselves and see the response during the call.
 */
#include "ServicesFixture.h"

#include "platform/services/wechat/ResponseReceiver.h"

namespace wx = services::wechat;

namespace {

// Answer URLs use this id itself as their scheme, matched regardless of case.
const char* kWeChatAppId = "wx7d1c5e0b93a2f846";

// Fields a response lacks stay nullopt, so a test can tell a missing code from an empty one.
struct Received {
    wx::ResponseKind kind;
    int errorCode;
    std::optional<std::string> code;
    std::optional<std::string> state;
    std::optional<std::string> prepayId;
};

class Receiver : public wx::ResponseReceiver {
  public:
    // Fields are copied only when as<T> yields a value for that kind, so an auth response never
    // fills prepayId and a pay response never fills code.
    void onResponse(const wx::BaseResponse& response) override {
        Received r{response.kind(), response.errorCode, std::nullopt, std::nullopt, std::nullopt};
        if (auto auth = response.as<wx::AuthResponse>()) {
            r.code = auth->code;
            r.state = auth->state;
        }
        if (auto pay = response.as<wx::PayResponse>())
            r.prepayId = pay->prepayId;
        received.push_back(r);
    }
    std::vector<Received> received;
};

class WeChatTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // This runs after the base SetUp, so the registration lands on the freshly reset library.
        ASSERT_TRUE(wx::Api::registerApp(kWeChatAppId, "Dovrel"));
        // The fixture keeps only a weak pointer; the receiver member holds the strong one until a
        // test resets it.
        wechatReceiver = receiver;
    }

    static bool askAuthorization() {
        // The peer records the scope, and the state "123" comes back in every auth answer, whether
        // approved, refused or cancelled.
        return wx::Api::sendAuthRequest({"snsapi_userinfo,snsapi_base", "123"});
    }

    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

}  // namespace

TEST_F(ServicesTest, WeChatRegistrationNeedsAnIdentifierUsableAsScheme) {
    EXPECT_FALSE(wx::Api::isRegistered());
    // With the base fixture nothing is registered yet, so the request is refused before it reaches
    // the peer.
    EXPECT_FALSE(wx::Api::sendAuthRequest({"snsapi_base", "1"}));
    EXPECT_TRUE(wx::Api::peer().authorizations().empty());
    // The bad ids are empty, start with a digit, or contain a space or a colon. None can serve as
    // a URL scheme, and each refusal leaves the library unregistered.
    for (const char* bad : {"", "7abc", "wx id", "wx:1"})
        EXPECT_FALSE(wx::Api::registerApp(bad, "d")) << bad;
    EXPECT_FALSE(wx::Api::isRegistered());

    EXPECT_TRUE(wx::Api::registerApp(kWeChatAppId, "Dovrel"));
    EXPECT_EQ(wx::Api::appId(), kWeChatAppId);
    EXPECT_EQ(wx::Api::description(), "Dovrel");
}

TEST_F(WeChatTest, ApprovedAuthorizationBringsCodeAndStateFromTheLoop) {
    ASSERT_TRUE(askAuthorization());
    ASSERT_EQ(wx::Api::peer().authorizations().size(), 1u);
    EXPECT_EQ(wx::Api::peer().authorizations()[0].request.scope, "snsapi_userinfo,snsapi_base");
    EXPECT_EQ(wx::Api::peer().authorizations()[0].appId, kWeChatAppId);

    // The code holds a space, &, =, / and a non-ASCII character, so it comes back equal only if
    // the answer URL escapes it and the handler unescapes it.
    ASSERT_TRUE(wx::Api::peer().approveAuthorization("C0DE 1&x=y/中"));
    EXPECT_TRUE(receiver->received.empty());  // not inside the call
    runLoop();

    ASSERT_EQ(incoming.size(), 1u);
    // rfind at position 0 matches only a prefix, so this checks that the answer URL begins with
    // the app id's scheme.
    EXPECT_EQ(incoming[0].rfind(std::string(kWeChatAppId) + "://", 0), 0u);
    ASSERT_EQ(receiver->received.size(), 1u);
    const auto& r = receiver->received[0];
    EXPECT_EQ(r.kind, wx::ResponseKind::Auth);
    EXPECT_EQ(r.errorCode, wx::kErrorOk);
    EXPECT_EQ(r.code, "C0DE 1&x=y/中");
    EXPECT_EQ(r.state, "123");
}

TEST_F(WeChatTest, RefusedOrCancelledAuthorizationHasNoCode) {
    struct Case {
        // A pointer to a Peer member lets one loop try each kind of answer; clearing received each
        // round makes size 1 mean this round's answer.
        bool (wx::Peer::*answer)();
        int errorCode;
    };
    for (Case c : {Case{&wx::Peer::refuseAuthorization, wx::kErrorDenied},
                   Case{&wx::Peer::cancelAuthorization, wx::kErrorCancelled}}) {
        receiver->received.clear();
        ASSERT_TRUE(askAuthorization());
        ASSERT_TRUE((wx::Api::peer().*c.answer)());
        runLoop();
        ASSERT_EQ(receiver->received.size(), 1u);
        EXPECT_EQ(receiver->received[0].kind, wx::ResponseKind::Auth);
        EXPECT_EQ(receiver->received[0].errorCode, c.errorCode);
        // Neither answer carries a code, but both echo the state.
        EXPECT_FALSE(receiver->received[0].code);
        EXPECT_EQ(receiver->received[0].state, "123");
    }
}

// The answer carries back the prepay identifier of the request it answers, so that the
// application can tell it from a made-up one.
TEST_F(WeChatTest, PaymentAnswersCarryTheirErrorCodeAndPrepayIdentifier) {
    struct Case {
        bool (wx::Peer::*answer)();
        int errorCode;
    };
    for (Case c : {Case{&wx::Peer::completePayment, 0}, Case{&wx::Peer::cancelPayment, -2},
                   Case{&wx::Peer::failPayment, -1}}) {
        receiver->received.clear();
        // A new request is sent each round, because a peer answer needs an unanswered request.
        wx::PayRequest pay{"1900000109", "wx201512prepay", "N-1", 1700000000, "Sign=WXPay", "S"};
        ASSERT_TRUE(wx::Api::sendRequest(pay));
        ASSERT_TRUE((wx::Api::peer().*c.answer)());
        runLoop();
        ASSERT_EQ(receiver->received.size(), 1u);
        EXPECT_EQ(receiver->received[0].kind, wx::ResponseKind::Pay);
        EXPECT_EQ(receiver->received[0].errorCode, c.errorCode);
        EXPECT_EQ(receiver->received[0].prepayId, "wx201512prepay");
    }
    // After the loop, incoming ends with the last round's answer, the failed payment, with its
    // error and prepay id in the query.
    EXPECT_EQ(incoming.back(), "wx7d1c5e0b93a2f846://pay?error=-1&prepayid=wx201512prepay");
    // The peer keeps the request as it was sent, so its fields can be checked after the answer.
    const auto& asked = wx::Api::peer().payments().back().request;
    EXPECT_EQ(asked.prepayId, "wx201512prepay");
    EXPECT_EQ(asked.timeStamp, 1700000000u);
    EXPECT_EQ(asked.sign, "S");
}

TEST_F(WeChatTest, ShareIsRecordedWithSceneAndAnsweredAsMessageResponse) {
    wx::SendMessageRequest share;
    share.message.title = "岚渡网";
    share.message.mediaObject.webpageUrl = "http://example.test/download.html?from=share";
    // A 4 by 4 image is enough to check that the recorded request kept a thumbnail.
    share.message.thumbImage = gfx::Image::create(4, 4);
    share.scene = wx::kSceneTimeline;
    ASSERT_TRUE(wx::Api::sendRequest(share));
    ASSERT_EQ(wx::Api::peer().shares().size(), 1u);
    const auto& asked = wx::Api::peer().shares()[0].request;
    EXPECT_EQ(asked.scene, wx::kSceneTimeline);
    // The share has a media object, so it is not text-only.
    EXPECT_FALSE(asked.textOnly);
    EXPECT_EQ(asked.message.mediaObject.webpageUrl, "http://example.test/download.html?from=share");
    ASSERT_TRUE(asked.message.thumbImage);

    // A failed share comes back as a SendMessage response with kErrorSendFailed.
    ASSERT_TRUE(wx::Api::peer().failShare());
    runLoop();
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(receiver->received[0].kind, wx::ResponseKind::SendMessage);
    EXPECT_EQ(receiver->received[0].errorCode, wx::kErrorSendFailed);
}

TEST_F(WeChatTest, AnswersNeedAnUnansweredRequest) {
    // Each peer answer returns false when no request of its kind is waiting, and a second answer
    // to the same request is refused, so only one response arrives.
    EXPECT_FALSE(wx::Api::peer().approveAuthorization("C"));
    EXPECT_FALSE(wx::Api::peer().completePayment());
    EXPECT_FALSE(wx::Api::peer().succeedShare());
    ASSERT_TRUE(askAuthorization());
    EXPECT_TRUE(wx::Api::peer().approveAuthorization("C"));
    EXPECT_FALSE(wx::Api::peer().approveAuthorization("again"));
    runLoop();
    EXPECT_EQ(receiver->received.size(), 1u);
}

TEST_F(WeChatTest, HandlerActsOnlyOnWellFormedAnswersOfItsOwnScheme) {
    struct Case {
        const char* url;
        bool handled;
    };
    // Only an answer in this app's scheme, with a known path and a numeric error, is handled; the
    // rest are turned down.
    const Case cases[] = {
        {"wx7d1c5e0b93a2f846://pay?error=0", true},
        {"WX7D1C5E0B93A2F846://pay?error=-2", true},  // schemes ignore case
        {"wx0000000000000000://pay?error=0", false},
        {"tencent1105207743://auth?result=ok&token=T", false},
        {"dovrelapp201512://safepay?status=completed", false},
        {"wx7d1c5e0b93a2f846://other?error=0", false},
        {"wx7d1c5e0b93a2f846://pay", false},
        {"wx7d1c5e0b93a2f846://pay?error=zero", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        receiver->received.clear();
        // Passed directly, the receiver gets the response during the call; no loop run is needed.
        EXPECT_EQ(wx::Api::handleOpenURL(c.url, receiver), c.handled) << c.url;
        EXPECT_EQ(receiver->received.size(), c.handled ? 1u : 0u) << c.url;
    }
}

TEST_F(WeChatTest, FreedReceiverGetsNothing) {
    ASSERT_TRUE(askAuthorization());
    ASSERT_TRUE(wx::Api::peer().approveAuthorization("C"));
    std::weak_ptr<Receiver> watch = receiver;
    receiver.reset();
    runLoop();
    EXPECT_TRUE(watch.expired());
    // The queued answer still reached the sink after the receiver was freed.
    EXPECT_EQ(incoming.size(), 1u);
    // An expired receiver does not stop the URL from counting as handled; there is simply no one
    // left to tell.
    EXPECT_TRUE(wx::Api::handleOpenURL("wx7d1c5e0b93a2f846://pay?error=0", watch));
}

TEST_F(WeChatTest, UnregisteredLibraryIgnoresItsFormerScheme) {
    // reset drops the registration, so the scheme this app used before is no longer recognised.
    wx::Api::reset();
    EXPECT_FALSE(wx::Api::handleOpenURL("wx7d1c5e0b93a2f846://pay?error=0", receiver));
    EXPECT_TRUE(receiver->received.empty());
}
