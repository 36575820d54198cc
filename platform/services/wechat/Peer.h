#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/wechat/AuthRequest.h"
#include "platform/services/wechat/PayRequest.h"
#include "platform/services/wechat/Responses.h"
#include "platform/services/wechat/SendMessageRequest.h"

namespace services::wechat {

// Plays the WeChat application: keeps what this application asked of it and, when a test or
// the simulator answers for the user, opens the answer as a URL into this application (through
// the shared OpenUrlSink, from the run loop). Each answer goes to the latest unanswered request
// of its kind, and carries back what identifies that request (an authorisation's state, a
// payment's prepay identifier); with none, nothing is opened and the answer returns false.
class Peer {
  public:
    template <class Request>
    struct Asked {
        std::string appId;  // the application that asked
        Request request;
    };

    // WeChat Pay's own side. With a merchant key, a pay request whose sign does not match is
    // refused at once with kErrorFailed. The notifier hears of each completed payment before
    // the answer goes back to the application (WeChat tells the merchant's server); the answer
    // is sent when it calls `then`: success when the server accepted the payment, else
    // kErrorFailed and nothing is taken.
    std::string merchantKey;
    std::function<void(const PayRequest& request, std::function<void(bool accepted)> then)>
        paidNotifier;

    const std::vector<Asked<AuthRequest>>& authorizations() const { return authorizations_; }
    const std::vector<Asked<PayRequest>>& payments() const { return payments_; }
    const std::vector<Asked<SendMessageRequest>>& shares() const { return shares_; }

    // The user's answers.
    bool approveAuthorization(const std::string& code);
    bool refuseAuthorization();
    bool cancelAuthorization();
    bool completePayment();
    bool failPayment();
    bool cancelPayment();
    bool succeedShare();
    bool failShare();

    // The library hands the requests over here.
    void receive(const std::string& appId, const AuthRequest& request);
    void receive(const std::string& appId, const PayRequest& request);
    void receive(const std::string& appId, const SendMessageRequest& request);

  private:
    bool answerAuthorization(int errorCode, std::optional<std::string> code);
    bool answerPayment(int errorCode);
    bool answerShare(int errorCode);

    std::vector<Asked<AuthRequest>> authorizations_;
    std::vector<Asked<PayRequest>> payments_;
    std::vector<Asked<SendMessageRequest>> shares_;
    std::optional<std::size_t> pendingAuth_;
    std::optional<std::size_t> pendingPay_;
    std::optional<std::size_t> pendingShare_;
};

}  // namespace services::wechat
