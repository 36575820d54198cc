/*
 * Drives the Alipay payment service end to end against its in-process peer. A test starts a
 * payment with payOrder, makes the peer answer it, and pumps the loop with runLoop, so the result
 * URL travels through the fixture's incoming list back to the service. The service matches that
 * URL to the waiting payment by scheme, host and exact order string. A result that matches no
 * waiting payment goes to the standby callback passed with it. Completion callbacks are checked to
 * run only from the loop, never inside the peer's answer.
 */
#include "ServicesFixture.h"

#include "platform/foundation/Url.h"
#include "platform/services/alipay/PaymentResult.h"

namespace alipay = services::alipay;

namespace {

// The order string carries quotes, ampersands and a percent escape. The peer is checked to receive
// it unchanged, and results must carry it through the query encoding exactly.
const char* kOrder = "partner=\"2088\"&total_fee=\"0.01\"&sign=\"x%2By\"";

// Builds the URL the peer would send back, with status and order as encoded query fields. The
// default order is the one pay() starts.
std::string resultUrl(const std::string& status, const std::string& order = kOrder) {
    return "dovrelapp201512://safepay?" +
           foundation::encodeQuery({{"status", status}, {"order", order}});
}

class AlipayTest : public ServicesTest {
  protected:
    alipay::PaymentService& service() { return alipay::PaymentService::defaultService(); }

    // Starts a payment under the application scheme and gathers every completion result in
    // results. Returns whether the service accepted it.
    bool pay(const std::string& order = kOrder) {
        return service().payOrder(order, "dovrelapp201512", [this](const nlohmann::json& result) {
            results.push_back(result);
        });
    }

    std::vector<nlohmann::json> results;
};

}  // namespace

TEST_F(AlipayTest, PaymentOutcomesReachTheCompletionFromTheLoop) {
    struct Case {
        // A member-function pointer picks which peer answer a case gives; it is called through .*
        // below.
        bool (alipay::Peer::*answer)();
        const char* status;
        bool completed;
    };
    // Each peer answer must come back as exactly one result carrying its status, and only
    // "completed" counts as completed. results is cleared each round so the counts stay per case.
    for (Case c : {Case{&alipay::Peer::completePayment, "completed", true},
                   Case{&alipay::Peer::failPayment, "failed", false},
                   Case{&alipay::Peer::cancelPayment, "cancelled", false}}) {
        results.clear();
        ASSERT_TRUE(pay());
        ASSERT_TRUE((service().peer().*c.answer)());
        // The peer's answer alone delivers nothing: the completion waits for the loop.
        EXPECT_TRUE(results.empty());
        runLoop();
        ASSERT_EQ(results.size(), 1u) << c.status;
        EXPECT_EQ(results[0]["status"], c.status);
        EXPECT_EQ(alipay::PaymentResult::isCompleted(results[0]), c.completed);
        EXPECT_TRUE(standbyResults.empty());
    }
    // The answer of each of the three rounds arrived as a URL, and the peer kept all three payment
    // requests.
    ASSERT_EQ(incoming.size(), 3u);
    EXPECT_EQ(incoming[0], resultUrl("completed")) << "the result names the order it answers";
    const auto& asked = service().peer().payments();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].orderString, kOrder);
    EXPECT_EQ(asked[0].appScheme, "dovrelapp201512");
}

TEST_F(AlipayTest, AResultWithNoPaymentWaitingGoesToTheStandbyCallback) {
    ASSERT_TRUE(pay());
    ASSERT_TRUE(service().peer().completePayment());
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    // The same result arriving again finds no payment waiting.
    EXPECT_TRUE(service().processOrderWithPaymentResult(
        resultUrl("completed"), [this](const nlohmann::json& r) { standbyResults.push_back(r); }));
    // The original completion is not called again; only the standby callback hears the repeat.
    EXPECT_EQ(results.size(), 1u);
    ASSERT_EQ(standbyResults.size(), 1u);
    EXPECT_TRUE(alipay::PaymentResult::isCompleted(standbyResults[0]));
}

TEST_F(AlipayTest, HandlerActsOnlyOnSafepayUrlsOfTheApplicationScheme) {
    // Before any payment no scheme is known, so even a well-formed result is refused.
    EXPECT_FALSE(service().processOrderWithPaymentResult(
        "dovrelapp201512://safepay?status=completed", nullptr))
        << "no payment started: the scheme is not known yet";
    ASSERT_TRUE(pay());
    // A wrong scheme, a wrong host, a URL with no query and the URLs of other libraries are all
    // refused, and none of them ends the waiting payment.
    for (const char* url :
         {"otherapp://safepay?status=completed", "dovrelapp201512://pay?status=completed",
          "dovrelapp201512://safepay", "wx7d1c5e0b93a2f846://pay?error=0",
          "tencent1105207743://auth?result=ok&token=T"}) {
        EXPECT_FALSE(service().processOrderWithPaymentResult(url, nullptr)) << url;
    }
    EXPECT_TRUE(results.empty());
    // Upper-casing the 15-character scheme checks that the scheme is compared without regard to
    // case. The odd status still ends the payment as not completed, even with no standby callback.
    std::string upper = resultUrl("odd");
    upper.replace(0, 15, "DOVRELAPP201512");
    EXPECT_TRUE(service().processOrderWithPaymentResult(upper, nullptr));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(alipay::PaymentResult::isCompleted(results[0]));
}

// Only a result naming the waiting payment's order string ends it: a made-up one (no order,
// another order) goes to the standby callback and the payment still hears its own result.
TEST_F(AlipayTest, AResultForAnotherOrderNeverEndsTheWaitingPayment) {
    ASSERT_TRUE(pay());
    auto standby = [this](const nlohmann::json& r) { standbyResults.push_back(r); };
    // The four cover a missing order field, an empty order, another order, and the right order
    // with a trailing space, so matching is exact and untrimmed. Each URL is handled (true) but
    // routed to the standby callback.
    for (const std::string& url :
         {std::string("dovrelapp201512://safepay?status=completed"), resultUrl("completed", ""),
          resultUrl("completed", "partner=\"2088\"&total_fee=\"9\""),
          resultUrl("completed", std::string(kOrder) + " ")}) {
        EXPECT_TRUE(service().processOrderWithPaymentResult(url, standby)) << url;
    }
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(standbyResults.size(), 4u);
    // The waiting payment was left untouched and still receives its own failure.
    ASSERT_TRUE(service().peer().failPayment());
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], "failed");
}

TEST_F(AlipayTest, UnusableSchemeStartsNothing) {
    // An empty scheme and a scheme with a space are refused before the peer sees anything, so
    // completePayment has nothing to answer.
    EXPECT_FALSE(service().payOrder("o", "", nullptr));
    EXPECT_FALSE(service().payOrder("o", "bad scheme", nullptr));
    EXPECT_TRUE(service().peer().payments().empty());
    EXPECT_FALSE(service().peer().completePayment());
}

TEST(AlipayResult, OnlyTheCompletedStatusCounts) {
    using alipay::PaymentResult;
    EXPECT_TRUE(PaymentResult::isCompleted(PaymentResult::make("completed")));
    // Null, an array, a numeric status, "completed" under another key and a failed status all
    // count as not completed.
    for (const auto& r :
         {nlohmann::json(), nlohmann::json::array(), nlohmann::json{{"status", 9000}},
          nlohmann::json{{"memo", "completed"}}, PaymentResult::make("failed")})
        EXPECT_FALSE(PaymentResult::isCompleted(r)) << r.dump();
}
