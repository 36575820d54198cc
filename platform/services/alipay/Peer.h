#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services::alipay {

// Plays the Alipay application: keeps the orders it was asked to pay and, when a test or the
// simulator answers for the user, opens the result as
// "<application scheme>://safepay?status=..&order=<the order string paid>" into this application
// (through the shared OpenUrlSink, from the run loop). An answer goes to the latest unanswered
// payment; with none it returns false.
class Peer {
  public:
    struct Payment {
        std::string orderString;
        std::string appScheme;
    };

    // Alipay's own side: hears of each completed payment before the result goes back to the
    // application (Alipay tells the merchant's server); the result is sent when it calls `then`:
    // completed when the server accepted the payment, else failed and nothing is taken.
    std::function<void(const Payment& payment, std::function<void(bool accepted)> then)>
        paidNotifier;

    const std::vector<Payment>& payments() const { return payments_; }

    bool completePayment();
    bool failPayment();
    bool cancelPayment();

    void receive(Payment payment);  // the library hands the orders over here

  private:
    bool answer(const std::string& status);

    std::vector<Payment> payments_;
    std::optional<std::size_t> pending_;
};

}  // namespace services::alipay
