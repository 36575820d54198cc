#include "devserver/methods/PayMethods.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/PasswordDigest.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/OrderChecks.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PayNotice.h"

namespace devserver {

namespace {

constexpr const char* kWeChatPay = "微信支付";
constexpr const char* kAlipay = "支付宝";

enum class Provider { WeChat, Alipay };

std::string requireText(const Call& call, const char* key, const char* message) {
    auto value = call.param(key);
    if (!value || value->empty())
        throw CallFailure(kStatusFailed, message);
    return *value;
}

bool isUsersAddress(ServerState& state, const User& user, const std::string& id) {
    for (const auto& address : state.addresses().list(user.id)) {
        if (!address.is_object() || !address.contains("id"))
            continue;
        const auto& value = address["id"];
        if ((value.is_string() ? value.get<std::string>() : value.dump()) == id)
            return true;
    }
    return false;
}

// What a payment prepares for the provider: a prepay identifier, or an order string. Each is
// kept with the amount it charges and the delivery asked, so that any of them may complete the
// order while the amount stays the same.
nlohmann::json prepare(Order& order, Provider provider, Order::Payment payment) {
    payment.cents = order.payCentsFor(payment.sendmode);
    if (provider == Provider::WeChat) {
        payment.paytype = kWeChatPay;
        payment.ref = "wx" + randomHex32();
    } else {
        payment.paytype = kAlipay;
        payment.ref =
            fmt::format("out_trade_no=\"{}\"&subject=\"{}\"&total_fee=\"{:.2f}\"&token=\"{}\"",
                        order.id, order.title, yuan(payment.cents), randomHex32());
    }
    order.payments.push_back(payment);
    return envelope::ok(payment.ref);
}

nlohmann::json payMovie(const Call& call, ServerState& state, Provider provider) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    Order& order = requirePayableOrder(call, state, user, Order::kMovie);
    Order::Payment payment;
    payment.contactTel = requireText(call, "tel", "请输入电话号码");
    return prepare(order, provider, std::move(payment));
}

nlohmann::json payPlay(const Call& call, ServerState& state, Provider provider) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    Order& order = requirePayableOrder(call, state, user, Order::kPlay);
    Order::Payment payment;
    const std::string mode = call.param("sendmode").value_or("");
    if (mode == "0") {
        payment.addrId = requireText(call, "addr", "请选择地址");
        if (!isUsersAddress(state, user, payment.addrId))
            throw CallFailure(kStatusFailed, "请选择地址");
    } else if (mode == "1") {
        requirePickupPlaces(order);
        payment.contactName = requireText(call, "name", "请输入姓名");
        payment.contactTel = requireText(call, "tel", "请输入电话号码");
    } else if (mode == "2") {
        payment.contactTel = requireText(call, "tel", "请输入电话号码");
    } else {
        throw CallFailure(kStatusFailed, "请选择配送方式");
    }
    payment.sendmode = std::stoi(mode);
    return prepare(order, provider, std::move(payment));
}

// What a provider's call names: its payment's provider and reference.
struct ProviderRef {
    std::string paytype;
    const char* provider = "";
    std::string ref;
};

ProviderRef providerRef(const Call& call) {
    if (auto prepayId = call.param("prepayid"))
        return {kWeChatPay, foundation::kPayProviderWeChat, *prepayId};
    if (auto orderString = call.param("orderstr"))
        return {kAlipay, foundation::kPayProviderAlipay, *orderString};
    return {};
}

// An amount in cents as a notice gives it: plain digits.
std::optional<std::int64_t> noticeCents(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 15)
        return std::nullopt;
    for (char c : *text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return std::stoll(*text);
}

// Only the providers' side holds the key; a call it did not sign is logged and refused before
// anything of the payment is looked at.
void requireProviderSign(const Call& call, const ServerState& state, const ProviderRef& named,
                         const std::function<std::string(const std::string& key)>& expected) {
    const auto sign = call.param("sign");
    const char* wrong = nullptr;
    if (!sign || sign->empty()) {
        wrong = "no signature";
    } else if (const auto key = foundation::payNoticeKey(state.payNoticeKeyFile()); !key) {
        wrong = "no key to check the signature with";
    } else if (!foundation::paySignaturesMatch(expected(*key), *sign)) {
        wrong = "a wrong signature";
    }
    if (wrong) {
        foundation::logLine(fmt::format("devserver refused {} ({}): {}", call.method(),
                                        *named.provider ? named.provider : "no payment", wrong));
        throw CallFailure(kStatusFailed, "签名错误");
    }
}

// Called by the providers' stand-ins only, signed with the key they share with the server: the
// prepay identifier or order string they were given and the amount they took. A refusal tells
// the provider to take nothing.
nlohmann::json payNotify(const Call& call, ServerState& state) {
    auto& book = state.orders();
    const ProviderRef named = providerRef(call);
    const auto cents = noticeCents(call.param("amount"));
    requireProviderSign(call, state, named, [&](const std::string& key) {
        return cents ? foundation::payNoticeSign(key, named.provider, named.ref, *cents) : "";
    });
    Order* order = book.findByPayment(named.paytype, named.ref);
    if (!order)
        throw CallFailure(kStatusFailed, "支付单不存在");
    if (order->isPaid())
        throw CallFailure(kStatusFailed, "订单已支付");
    book.closeExpired();
    if (!book.isPayable(*order))
        throw CallFailure(kStatusFailed, "订单已关闭");
    const Order::Payment& payment = *order->issued(named.paytype, named.ref);
    // A notice is signed only with an amount: `cents` is there.
    if (*cents != payment.cents || payment.cents != order->payCentsFor(payment.sendmode))
        throw CallFailure(kStatusFailed, "支付金额与订单不符");
    if (!order->couponKey.empty() &&
        !book.coupons().isHeldBy(order->userId, order->couponKey, order->id))
        throw CallFailure(kStatusFailed, "优惠券不可用");
    book.markPaid(*order, payment);
    return envelope::ok("", "支付成功");
}

// The provider's own record of a payment it was handed: what it charges. A WeChat prepay
// identifier does not say (the provider learns it when the merchant prepares the payment).
nlohmann::json payQuery(const Call& call, ServerState& state) {
    const ProviderRef named = providerRef(call);
    requireProviderSign(call, state, named, [&](const std::string& key) {
        return foundation::payQuerySign(key, named.provider, named.ref);
    });
    const Order* order = state.orders().findByPayment(named.paytype, named.ref);
    if (!order)
        throw CallFailure(kStatusFailed, "支付单不存在");
    return envelope::ok({{"amount", order->issued(named.paytype, named.ref)->cents}});
}

}  // namespace

void addPayMethods(MethodTable& table) {
    table.add("paywx",
              [](const Call& c, ServerState& s) { return payMovie(c, s, Provider::WeChat); });
    table.add("payzfb",
              [](const Call& c, ServerState& s) { return payMovie(c, s, Provider::Alipay); });
    table.add("paywx_play",
              [](const Call& c, ServerState& s) { return payPlay(c, s, Provider::WeChat); });
    table.add("payzfb_play",
              [](const Call& c, ServerState& s) { return payPlay(c, s, Provider::Alipay); });
    table.add("pay_notify", payNotify);
    table.add("pay_query", payQuery);
}

}  // namespace devserver
