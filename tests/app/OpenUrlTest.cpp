/*
 * Checks the app's three open-URL entries. Every URL is offered to Alipay, then QQ, then WeChat,
 * and answered true. A repeated Alipay result with no waiting payment logs the entry's own standby
 * line. A WeChat answer reaches only the last wxDelegate, and nobody once that one is freed.
 * Answers under foreign schemes reach no handler. Receiver records the codes it hears, and entries
 * wraps the three harness calls so that each test runs them all.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "platform/services/OfferedUrls.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/qq/Api.h"
#include "platform/services/qq/SignIn.h"
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/ResponseUrl.h"
#include "platform/ui/Application.h"
#include "tests/harness/AppHarness.h"

namespace {

using services::OfferedUrls;
using testsupport::AppTest;

// A screen with a WeChat role, reduced to what it hears.
class Receiver : public services::wechat::ResponseReceiver {
  public:
    void onResponse(const services::wechat::BaseResponse& response) override {
        if (auto auth = response.as<services::wechat::AuthResponse>())
            codes.push_back(auth->code.value_or("<none>"));
        else
            codes.push_back("<other>");
    }
    std::vector<std::string> codes;
};

// The three entries by which another application opens a URL here, and the standby line of
// each.
struct Entry {
    const char* name;
    std::function<bool(testsupport::AppHarness&, const std::string&)> open;
    // This is the log line the entry writes when an Alipay result arrives with no payment waiting
    // for it.
    const char* alipayLine;
};

std::vector<Entry> entries() {
    return {
        {"openURL with options",
         [](testsupport::AppHarness& app, const std::string& url) { return app.openURL(url); },
         "Alipay 回调1"},
        {"openURL with source application",
         [](testsupport::AppHarness& app, const std::string& url) {
             return app.openURLFromSource(url, "com.example.other");
         },
         "Alipay 回调2"},
        {"handleOpenURL",
         [](testsupport::AppHarness& app, const std::string& url) {
             return app.handleOpenURL(url);
         },
         "Alipay 回调3"},
    };
}

TEST_F(AppTest, EveryUrlIsOfferedToAlipayThenQQThenWeChatAndAnsweredYes) {
    launch();
    // The list mixes a web URL, each library's own scheme, text that is not a URL and an empty
    // string. All of them must still be offered three times.
    const std::vector<std::string> urls{
        "https://example.com/page?x=1",
        std::string(def::kURLScheme) + "://safepay?status=9000",
        std::string(def::kWeChatAppId) + "://auth?error=0&code=C1&state=s",
        services::qq::Api::schemeFor(def::kQQAppId) + "://auth?token=T",
        "not a url at all",
        "",
    };
    for (const auto& entry : entries()) {
        for (const auto& url : urls) {
            SCOPED_TRACE(std::string(entry.name) + ": " + url);
            // Resetting per URL makes the offers come from this call alone.
            OfferedUrls::resetShared();
            EXPECT_TRUE(entry.open(*this, url));
            EXPECT_EQ(
                OfferedUrls::shared().offers(),
                (std::vector<OfferedUrls::Offer>{{"alipay", url}, {"qq", url}, {"wechat", url}}));
        }
    }
}

TEST_F(AppTest, AStrayAlipayResultLogsTheStandbyLineOfItsEntry) {
    launch();
    for (const auto& entry : entries()) {
        SCOPED_TRACE(entry.name);
        int completions = 0;
        auto& alipay = services::alipay::PaymentService::defaultService();
        // The completion must fire once from the payment's own result, and the standby line must
        // stay absent.
        ASSERT_TRUE(alipay.payOrder("order", def::kURLScheme,
                                    [&completions](const nlohmann::json&) { ++completions; }));
        ASSERT_TRUE(alipay.peer().completePayment());
        ASSERT_TRUE(pumpUntil([&] { return completions == 1; }, 2.0))
            << "the payment's own completion hears its result";
        EXPECT_FALSE(log().contains(entry.alipayLine));

        // The same result again: no payment waits, so only the standby line is written.
        const std::string url = std::string(def::kURLScheme) + "://safepay?status=9000";
        // The same result URL opened again finds no waiting payment: completions stays 1 and only
        // the standby line appears.
        EXPECT_TRUE(entry.open(*this, url));
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(log().contains(entry.alipayLine));
    }
}

TEST_F(AppTest, WeChatAnswerGoesToTheScreenThatRegisteredLast) {
    launch();
    auto signIn = std::make_shared<Receiver>();
    auto orderConfirm = std::make_shared<Receiver>();
    getComObj()->wxDelegate = signIn;
    // The second assignment replaces the first, so only orderConfirm hears the code.
    getComObj()->wxDelegate = orderConfirm;

    ASSERT_TRUE(services::wechat::Api::sendAuthRequest({"snsapi_userinfo", "s1"}));
    ASSERT_TRUE(services::wechat::Api::peer().approveAuthorization("C1"));
    ASSERT_TRUE(pumpUntil([&] { return !orderConfirm->codes.empty(); }, 2.0))
        << "the peer's answer arrives through the application's open-URL entry";
    EXPECT_EQ(orderConfirm->codes, std::vector<std::string>{"C1"});
    EXPECT_TRUE(signIn->codes.empty());
}

TEST_F(AppTest, WeChatAnswerReachesNobodyOnceTheReceiverIsFreed) {
    launch();
    auto earlier = std::make_shared<Receiver>();
    getComObj()->wxDelegate = earlier;
    auto later = std::make_shared<Receiver>();
    getComObj()->wxDelegate = later;
    // Freeing the later receiver does not restore the earlier one. The answer is still offered
    // three times, but nobody hears it.
    later.reset();

    ASSERT_TRUE(services::wechat::Api::sendAuthRequest({"snsapi_userinfo", "s2"}));
    ASSERT_TRUE(services::wechat::Api::peer().approveAuthorization("C2"));
    settle();
    EXPECT_EQ(OfferedUrls::shared().offers().size(), 3u) << "the answer did come in";
    EXPECT_TRUE(earlier->codes.empty());
}

TEST_F(AppTest, NoLibraryActsOnAUrlOfAnotherScheme) {
    launch();
    auto receiver = std::make_shared<Receiver>();
    getComObj()->wxDelegate = receiver;
    int completions = 0;
    auto& alipay = services::alipay::PaymentService::defaultService();
    ASSERT_TRUE(alipay.payOrder("order", def::kURLScheme,
                                [&completions](const nlohmann::json&) { ++completions; }));
    ASSERT_TRUE(services::wechat::Api::sendAuthRequest({"snsapi_userinfo", "s3"}));

    // Answers shaped like theirs, under schemes that are not theirs.
    services::wechat::AuthResponse forged;
    // The forged response carries a code but uses a foreign app id. The evil and tencent999 URLs
    // copy the other libraries' shapes.
    forged.code = "STOLEN";
    for (const std::string& url : {
             services::wechat::ResponseUrl::make("wxforeign0001", forged),
             std::string("evil://auth?error=0&code=STOLEN"),
             std::string("evil://safepay?status=9000"),
             std::string("tencent999://auth?token=T"),
         }) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(openURL(url));
    }
    // The pending auth request, the pending payment and the standby lines all stay untouched.
    EXPECT_TRUE(receiver->codes.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(log().contains("Alipay 回调"));
}

}  // namespace
