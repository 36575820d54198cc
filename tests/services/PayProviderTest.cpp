/*
 * Plays the payment providers' side for WeChat Pay and Alipay. A WeChat request is checked against
 * a sign computed from its fields and the merchant key, and a bad sign fails at once. On a
 * completed payment each peer calls its paidNotifier and answers the application only when the
 * notifier's continuation is called: true gives success, false gives a failure. Failed and
 * cancelled payments skip the notifier.
 */
#include "ServicesFixture.h"

#include <functional>

#include "platform/services/alipay/PaymentResult.h"
#include "platform/services/wechat/PaySign.h"
#include "platform/services/wechat/ResponseReceiver.h"

namespace wx = services::wechat;
namespace ali = services::alipay;

namespace {

const char* kAppId = "wx7d1c5e0b93a2f846";
const char* kKey = "6D2F0B9A41C7E8355A0D3B7C9E1F4A62";

// Records each response's error code, in arrival order.
class PayReceiver : public wx::ResponseReceiver {
  public:
    void onResponse(const wx::BaseResponse& response) override {
        errorCodes.push_back(response.errorCode);
    }
    std::vector<int> errorCodes;
};

// The providers' own side: WeChat Pay checks the sign, both tell the merchant's server of a
// completed payment before the application hears of it.
class PayProviderTest : public ServicesTest {
  protected:
    // Registers the app before each test and puts the receiver in the fixture's wechatReceiver
    // slot so that responses reach it.
    void SetUp() override {
        ServicesTest::SetUp();
        ASSERT_TRUE(wx::Api::registerApp(kAppId, "Dovrel"));
        wechatReceiver = receiver;
    }
    // Builds a request whose sign is computed with the same key the peer checks, so the request
    // passes.
    static wx::PayRequest request() {
        wx::PayRequest pay{"1318820401", "wxPREPAY", "N1", 4000000000u, "Sign=WXPay", ""};
        pay.sign = wx::paySign(kAppId, pay, kKey);
        return pay;
    }

    std::shared_ptr<PayReceiver> receiver = std::make_shared<PayReceiver>();
};

TEST_F(PayProviderTest, TheSignCoversEveryFieldInNameOrderWithTheKeyLast) {
    // MD5 of the joined text, worked out independently.
    wx::PayRequest pay{"1318820401", "wxPREPAY", "N1", 4000000000u, "Sign=WXPay", ""};
    EXPECT_EQ(wx::paySign(kAppId, pay, kKey), "FF768B79A02D8361DB103229C40E7C2E");
}

TEST_F(PayProviderTest, ABadSignIsRefusedAtOnceAndNeverNotified) {
    auto& peer = wx::Api::peer();
    // The peer checks signs with this key. The notifier would approve if it were called.
    peer.merchantKey = kKey;
    int notices = 0;
    peer.paidNotifier = [&](const wx::PayRequest&, std::function<void(bool)> then) {
        ++notices;
        then(true);
    };
    auto bad = request();
    // Any other 32-character value fails the check.
    bad.sign = "0123456789ABCDEF0123456789ABCDEF";
    ASSERT_TRUE(wx::Api::sendRequest(bad));
    runLoop();
    EXPECT_EQ(receiver->errorCodes, std::vector<int>{wx::kErrorFailed});
    // The refused request left nothing pending.
    EXPECT_FALSE(peer.completePayment()) << "nothing left to pay";
    EXPECT_EQ(notices, 0);
}

TEST_F(PayProviderTest, ACompletedPaymentIsAnsweredOnlyAfterTheNotice) {
    auto& peer = wx::Api::peer();
    peer.merchantKey = kKey;
    std::function<void(bool)> pending;
    std::vector<std::string> noticed;
    peer.paidNotifier = [&](const wx::PayRequest& pay, std::function<void(bool)> then) {
        noticed.push_back(pay.prepayId);
        // The continuation is kept so the test decides when the server answers.
        pending = std::move(then);
    };
    ASSERT_TRUE(wx::Api::sendRequest(request()));
    ASSERT_TRUE(peer.completePayment());
    runLoop();
    EXPECT_EQ(noticed, std::vector<std::string>{"wxPREPAY"});
    // The payment completed, but the receiver hears nothing until the server answers.
    EXPECT_TRUE(receiver->errorCodes.empty()) << "the server first";
    pending(true);
    runLoop();
    EXPECT_EQ(receiver->errorCodes, std::vector<int>{wx::kErrorOk});

    // Failures and cancels are not the server's business.
    ASSERT_TRUE(wx::Api::sendRequest(request()));
    ASSERT_TRUE(peer.cancelPayment());
    runLoop();
    // The cancel did not call the notifier.
    EXPECT_EQ(noticed.size(), 1u);
    EXPECT_EQ(receiver->errorCodes.back(), wx::kErrorCancelled);
}

TEST_F(PayProviderTest, AlipayNotifiesTheServerOfACompletedPaymentFirst) {
    auto& service = ali::PaymentService::defaultService();
    std::vector<std::string> noticed;
    std::function<void(bool)> pending;
    service.peer().paidNotifier = [&](const ali::Peer::Payment& payment,
                                      std::function<void(bool)> then) {
        noticed.push_back(payment.orderString);
        pending = std::move(then);
    };
    std::vector<bool> completed;
    auto pay = [&] {
        return service.payOrder("out_trade_no=\"P1\"", "dovrelapp201512",
                                [&](const nlohmann::json& result) {
                                    // Records whether each result counts as completed.
                                    completed.push_back(ali::PaymentResult::isCompleted(result));
                                });
    };
    ASSERT_TRUE(pay());
    ASSERT_TRUE(service.peer().completePayment());
    runLoop();
    EXPECT_EQ(noticed, std::vector<std::string>{"out_trade_no=\"P1\""});
    // The order matches WeChat: the notifier gets the order string, and the completion waits for
    // the continuation.
    EXPECT_TRUE(completed.empty());
    pending(true);
    runLoop();
    EXPECT_EQ(completed, std::vector<bool>{true});

    ASSERT_TRUE(pay());
    ASSERT_TRUE(service.peer().failPayment());
    runLoop();
    EXPECT_EQ(noticed.size(), 1u);
    // The failure skipped the notifier and reached the completion as not completed.
    EXPECT_EQ(completed, (std::vector<bool>{true, false}));
}

// The server refused the payment (closed, already paid, another amount): the wallet takes
// nothing and the application hears of a failed payment.
TEST_F(PayProviderTest, APaymentTheServerRefusesIsAnsweredAsFailed) {
    auto& peer = wx::Api::peer();
    peer.merchantKey = kKey;
    // The refusal is given inside the notifier call itself.
    peer.paidNotifier = [](const wx::PayRequest&, std::function<void(bool)> then) { then(false); };
    ASSERT_TRUE(wx::Api::sendRequest(request()));
    ASSERT_TRUE(peer.completePayment());
    runLoop();
    // A completed payment that the server refused reaches the application as failed.
    EXPECT_EQ(receiver->errorCodes, std::vector<int>{wx::kErrorFailed});

    auto& service = ali::PaymentService::defaultService();
    service.peer().paidNotifier = [](const ali::Peer::Payment&, std::function<void(bool)> then) {
        then(false);
    };
    std::vector<std::string> statuses;
    ASSERT_TRUE(service.payOrder(
        "out_trade_no=\"P1\"", "dovrelapp201512",
        [&](const nlohmann::json& result) { statuses.push_back(result.value("status", "")); }));
    ASSERT_TRUE(service.peer().completePayment());
    runLoop();
    // Alipay likewise turns a refused payment into the failed status.
    EXPECT_EQ(statuses, std::vector<std::string>{ali::PaymentResult::kFailed});
}

}  // namespace
