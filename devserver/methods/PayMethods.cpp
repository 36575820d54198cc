#include "devserver/methods/PayMethods.h"

#include <fmt/format.h>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/OrderRecords.h"
#include "devserver/PasswordDigest.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/OrderChecks.h"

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

// Called by the providers' stand-ins only: the prepay identifier or order string they were
// given, which only the server and the paying application know. A refusal tells the provider
// to take nothing.
nlohmann::json payNotify(const Call& call, ServerState& state) {
    auto& book = state.orders();
    std::string paytype;
    std::string ref;
    if (auto prepayId = call.param("prepayid")) {
        paytype = kWeChatPay;
        ref = *prepayId;
    } else if (auto orderString = call.param("orderstr")) {
        paytype = kAlipay;
        ref = *orderString;
    }
    Order* order = book.findByPayment(paytype, ref);
    if (!order)
        throw CallFailure(kStatusFailed, "支付单不存在");
    if (order->isPaid())
        throw CallFailure(kStatusFailed, "订单已支付");
    book.closeExpired();
    if (!book.isPayable(*order))
        throw CallFailure(kStatusFailed, "订单已关闭");
    const Order::Payment& payment = *order->issued(paytype, ref);
    if (payment.cents != order->payCentsFor(payment.sendmode))
        throw CallFailure(kStatusFailed, "支付金额与订单不符");
    if (!order->couponKey.empty() &&
        !book.coupons().isHeldBy(order->userId, order->couponKey, order->id))
        throw CallFailure(kStatusFailed, "优惠券不可用");
    book.markPaid(*order, payment);
    return envelope::ok("", "支付成功");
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
}

}  // namespace devserver
