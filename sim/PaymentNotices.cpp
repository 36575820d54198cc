#include "sim/PaymentNotices.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/ComDefine.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PayNotice.h"
#include "platform/net/HttpClient.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/wechat/Api.h"

namespace sim {

namespace {

int pendingNotices = 0;

using Then = std::function<void(bool accepted)>;

// One call of the providers' side to the server; `answered` hears an accepted answer's data,
// anything else is logged and ends the payment unaccepted.
void providerCall(const char* method, net::Params params,
                  std::function<void(const nlohmann::json& data)> answered, Then then) {
    auto client = net::HttpClient::create(def::serverBaseAddress());
    client->POST(
        method, params,
        [client, method, answered, then](nlohmann::json& answer) {
            if (answer.value("status", -1) >= 0)
                return answered(answer.contains("data") ? answer["data"] : nlohmann::json());
            foundation::logLine(std::string(method) +
                                " refused: " + answer.value("msg", std::string()));
            then(false);
        },
        [client, method, then](const net::HttpError&) {
            foundation::logLine(std::string(method) + ": no answer from the server");
            then(false);
        });
}

// Tells the server of a payment the provider took, signed with the providers' key; the result
// goes back to the application once the server has answered: paid only when it accepted.
void notify(const char* provider, const char* refName, const std::string& ref, std::int64_t cents,
            const std::string& key, Then then) {
    providerCall(
        "pay_notify",
        {{refName, ref},
         {"amount", std::to_string(cents)},
         {"sign", foundation::payNoticeSign(key, provider, ref, cents)}},
        [then](const nlohmann::json&) { then(true); }, then);
}

// The providers' key, or none (logged by the lookup): a notice then cannot be sent.
std::optional<std::string> providersKey() {
    return foundation::payNoticeKey(foundation::payNoticeKeyFile());
}

// The waiting count covers a notice from its first call to its answer.
Then counted(Then then) {
    ++pendingNotices;
    return [then = std::move(then)](bool accepted) {
        --pendingNotices;
        then(accepted);
    };
}

// Alipay charges the order string's "total_fee" (yuan, up to two decimals).
std::optional<std::int64_t> totalFeeCents(const std::string& orderString) {
    const std::string field = "total_fee=\"";
    const auto at = orderString.find(field);
    if (at == std::string::npos)
        return std::nullopt;
    const auto from = at + field.size();
    const auto to = orderString.find('"', from);
    if (to == std::string::npos)
        return std::nullopt;
    const std::string fee = orderString.substr(from, to - from);
    const auto dot = fee.find('.');
    const std::string whole = fee.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : fee.substr(dot + 1);
    const auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 12 || fraction.size() > 2 || !digits(whole) ||
        !digits(fraction))
        return std::nullopt;
    fraction.resize(2, '0');
    return std::stoll(whole) * 100 + std::stoll(fraction);
}

void notifyWeChat(const std::string& prepayId, Then then) {
    const auto key = providersKey();
    if (!key)
        return then(false);
    // WeChat knows what a prepay identifier charges from the merchant's server.
    const char* provider = foundation::kPayProviderWeChat;
    providerCall(
        "pay_query",
        {{"prepayid", prepayId}, {"sign", foundation::payQuerySign(*key, provider, prepayId)}},
        [prepayId, key = *key, provider, then](const nlohmann::json& data) {
            const nlohmann::json amount =
                data.is_object() ? data.value("amount", nlohmann::json()) : nlohmann::json();
            if (!amount.is_number_integer()) {
                foundation::logLine("pay_query: no amount in the answer");
                return then(false);
            }
            notify(provider, "prepayid", prepayId, amount.get<std::int64_t>(), key, then);
        },
        then);
}

void notifyAlipay(const std::string& orderString, Then then) {
    const auto key = providersKey();
    const auto cents = totalFeeCents(orderString);
    if (!cents)
        foundation::logLine("Alipay: the order string has no amount");
    if (!key || !cents)
        return then(false);
    notify(foundation::kPayProviderAlipay, "orderstr", orderString, *cents, *key, then);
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
        notifyWeChat(request.prepayId, counted(std::move(then)));
    };
    services::alipay::PaymentService::defaultService().peer().paidNotifier =
        [](const services::alipay::Peer::Payment& payment, std::function<void(bool)> then) {
            notifyAlipay(payment.orderString, counted(std::move(then)));
        };
}

}  // namespace sim
