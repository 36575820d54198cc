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

// What a payment prepares for the provider: a prepay identifier, or an order string.
nlohmann::json prepare(Order& order, Provider provider) {
    if (provider == Provider::WeChat) {
        order.prepayId = "wx" + randomHex32();
        return envelope::ok(order.prepayId);
    }
    order.orderString =
        fmt::format("out_trade_no=\"{}\"&subject=\"{}\"&total_fee=\"{:.2f}\"&token=\"{}\"",
                    order.id, order.title, yuan(order.payCents()), randomHex32());
    return envelope::ok(order.orderString);
}

nlohmann::json payMovie(const Call& call, ServerState& state, Provider provider) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    Order& order = requirePayableOrder(call, state, user, Order::kMovie);
    order.contactTel = requireText(call, "tel", "请输入电话号码");
    return prepare(order, provider);
}

nlohmann::json payPlay(const Call& call, ServerState& state, Provider provider) {
    const User& user = requireUser(call, state);
    state.orders().closeExpired();
    Order& order = requirePayableOrder(call, state, user, Order::kPlay);
    const std::string mode = call.param("sendmode").value_or("");
    if (mode == "0") {
        order.addrId = requireText(call, "addr", "请选择地址");
        if (!isUsersAddress(state, user, order.addrId))
            throw CallFailure(kStatusFailed, "请选择地址");
    } else if (mode == "1") {
        requirePickupPlaces(order);
        order.contactName = requireText(call, "name", "请输入姓名");
        order.contactTel = requireText(call, "tel", "请输入电话号码");
    } else if (mode == "2") {
        order.contactTel = requireText(call, "tel", "请输入电话号码");
    } else {
        throw CallFailure(kStatusFailed, "请选择配送方式");
    }
    order.sendmode = std::stoi(mode);
    return prepare(order, provider);
}

// Called by the providers' stand-ins only: the prepay identifier or order string they were
// given, which only the server and the paying application know.
nlohmann::json payNotify(const Call& call, ServerState& state) {
    auto& book = state.orders();
    Order* order = nullptr;
    std::string paytype;
    if (auto prepayId = call.param("prepayid")) {
        order = book.findByPrepayId(*prepayId);
        paytype = kWeChatPay;
    } else if (auto orderString = call.param("orderstr")) {
        order = book.findByOrderString(*orderString);
        paytype = kAlipay;
    }
    if (!order)
        throw CallFailure(kStatusFailed, "支付单不存在");
    if (order->isPaid())
        return envelope::ok("", "已支付");
    book.closeExpired();
    if (!book.isPayable(*order))
        throw CallFailure(kStatusFailed, "订单已关闭");
    book.markPaid(*order, paytype);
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
