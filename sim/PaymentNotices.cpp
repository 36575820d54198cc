#include "sim/PaymentNotices.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/ComDefine.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/wechat/Api.h"

namespace sim {

namespace {

int pendingNotices = 0;

// Sends the notice; the payment's result goes back to the application once the server has
// answered: paid only when the server accepted it.
void notify(net::Params params, std::function<void(bool accepted)> then) {
    auto client = net::HttpClient::create(def::serverBaseAddress());
    ++pendingNotices;
    auto done = std::make_shared<std::function<void(bool)>>([then = std::move(then)](bool ok) {
        --pendingNotices;
        then(ok);
    });
    client->POST(
        "pay_notify", params,
        [client, done](nlohmann::json& answer) {
            const bool accepted = answer.value("status", -1) >= 0;
            if (!accepted)
                foundation::logLine("pay_notify refused: " + answer.value("msg", std::string()));
            (*done)(accepted);
        },
        [client, done](const net::HttpError&) {
            foundation::logLine("pay_notify: no answer from the server");
            (*done)(false);
        });
}

}  // namespace

bool paymentNoticePending() {
    return pendingNotices > 0;
}

void installPaymentNotices() {
    auto& wechat = services::wechat::Api::peer();
    wechat.merchantKey = def::weChatPayKey();
    wechat.paidNotifier = [](const services::wechat::PayRequest& request,
                             std::function<void(bool)> then) {
        notify({{"prepayid", request.prepayId}}, std::move(then));
    };
    services::alipay::PaymentService::defaultService().peer().paidNotifier =
        [](const services::alipay::Peer::Payment& payment, std::function<void(bool)> then) {
            notify({{"orderstr", payment.orderString}}, std::move(then));
        };
}

}  // namespace sim
